// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/folder_access.h"

#include "trainer/file_failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vonel {

bool canReplaceFileIn(const QString& folder, QString* reason)
{
    // The same step as QSaveFile's first one: a new file in the folder, renamed later.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".Vonel.ini.XXXXXX")));
    errno = 0;
    if (probe.open())
        return true; // removed when the probe goes
    const int systemError = errno;
    if (reason)
        *reason = fileFailureReason(probe.error(), systemError, probe.errorString());
    return false;
}

bool isSystemProgramFolder(const QString& folder)
{
    // /bin and /sbin are links to /usr's on current systems; on older ones they hold
    // programs of the system all the same.
    const QString canonical = QDir(folder).canonicalPath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    for (const QString& system : {QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/sbin")})
        if (path == system || path.startsWith(system + u'/'))
            return true;
    return false;
}

bool makeFolder(const QString& folder, QString* reason)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (!error)
        return true;
    *reason = fileFailureReason(QFileDevice::OpenError, error.value());
    return false;
}

} // namespace vonel
