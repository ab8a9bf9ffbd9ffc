// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/file_failure.h"

#include <cerrno>

namespace vonel {

namespace {

// Returns an empty string for any errno value not listed here, including 0, which is how
// fileFailureReason knows to fall back to the failed step.
QString causeOf(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
        return QStringLiteral("vous n'avez pas le droit d'accéder à ce fichier ou à son dossier");
    case ENOSPC:
        return QStringLiteral("le disque est plein");
#ifdef EDQUOT
    // Guarded because not every platform defines a disk-quota error.
    case EDQUOT:
        return QStringLiteral("votre quota de disque est atteint");
#endif
    case EFBIG:
        return QStringLiteral("le fichier dépasserait la taille permise");
    case ENOENT:
        return QStringLiteral("le dossier n'existe pas");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EIO:
        return QStringLiteral("une erreur d'entrée-sortie est survenue sur le disque");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("les ressources du système manquent");
    default:
        return {};
    }
}

// Names only the step that failed; any other code, NoError included, gets the generic text, so the
// result is never empty.
QString stepOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::OpenError:
        return QStringLiteral("il ne peut pas être ouvert");
    case QFileDevice::ReadError:
        return QStringLiteral("la lecture a échoué");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("l'écriture a échoué");
    case QFileDevice::ResourceError:
        return QStringLiteral("les ressources du système manquent");
    case QFileDevice::RenameError:
        return QStringLiteral("l'ancien fichier ne peut pas être remplacé");
    case QFileDevice::PermissionsError:
        return QStringLiteral("vous n'avez pas le droit d'accéder à ce fichier ou à son dossier");
    default:
        return QStringLiteral("une erreur inattendue est survenue");
    }
}

} // namespace

QString fileFailureReason(QFileDevice::FileError error, int systemError, const QString& detail)
{
    // The system's cause is preferred over the step: a WriteError with ENOSPC reads "le disque est
    // plein", not "l'écriture a échoué".
    QString reason = causeOf(systemError);
    if (reason.isEmpty())
        reason = stepOf(error);
    // A nonzero errno's own system text wins over `detail`. With errno 0 and an empty `detail`,
    // the French reason is returned alone, with no empty brackets.
    const QString words = systemError != 0 ? qt_error_string(systemError) : detail;
    return words.isEmpty() ? reason : reason + QStringLiteral(" (") + words + QLatin1Char(')');
}

} // namespace vonel
