// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/microphone_switch.h"

#include <QAction>
#include <QSettings>

#include <memory>

namespace vonel {

namespace {

// The one key that wanted() reads and remember() writes, so the two always agree on where the
// choice lives.
const char* const kListeningKey = "microphone/listening";

// A fresh QSettings each call, so a read sees what the last write stored; an empty name means the
// user's usual native store under organization and application "Vonel", any other the named INI
// file.
std::unique_ptr<QSettings> openSettings(const QString& file)
{
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Vonel"), QStringLiteral("Vonel"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString availableTip()
{
    return QStringLiteral("Les notes jouées sur un piano, entendues par le micro, répondent comme les touches du clavier.");
}

} // namespace

MicrophoneSwitch::MicrophoneSwitch(QString settingsFile, QObject* parent)
    : QObject(parent), settingsFile_(std::move(settingsFile))
{
    action_ = new QAction(QStringLiteral("Écouter le piano (micro)"), this);
    action_->setObjectName(QStringLiteral("listenToPiano"));
    action_->setCheckable(true);
    // Never stored yet reads as false, so the action starts unchecked.
    action_->setChecked(wanted());
    action_->setToolTip(availableTip());
    // Qt emits triggered only on the user's activation or trigger(), not on setChecked, so the
    // calls in setAvailable and setUnavailable neither store a choice nor emit listeningChanged.
    connect(action_, &QAction::triggered, this, [this](bool on) {
        remember(on);
        emit listeningChanged(on);
    });
}

bool MicrophoneSwitch::wanted() const
{
    return openSettings(settingsFile_)->value(QLatin1String(kListeningKey), false).toBool();
}

void MicrophoneSwitch::remember(bool on)
{
    openSettings(settingsFile_)->setValue(QLatin1String(kListeningKey), on);
}

void MicrophoneSwitch::setAvailable()
{
    action_->setEnabled(true);
    // setUnavailable unchecked the action without storing anything, so the remembered choice comes
    // back here.
    action_->setChecked(wanted());
    action_->setToolTip(availableTip());
}

void MicrophoneSwitch::setUnavailable(const QString& reason)
{
    action_->setEnabled(false);
    action_->setChecked(false);
    action_->setToolTip(reason);
}

} // namespace vonel
