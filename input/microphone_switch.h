// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu item that turns listening to the piano on and off, and remembers the choice.

#include <QObject>
#include <QString>

class QAction;

namespace vonel {

// "Écouter le piano (micro)": a checkable action, off at first; the user's choice is kept in
// the settings (key "microphone/listening"). While listening cannot work, the action is
// disabled and its tooltip says why; the choice stays remembered for when it can.
class MicrophoneSwitch : public QObject {
    Q_OBJECT
public:
    // `settingsFile`: an INI file for the choice; empty for the user's usual settings.
    explicit MicrophoneSwitch(QString settingsFile = {}, QObject* parent = nullptr);

    QAction* action() const { return action_; }
    // The user's choice, as remembered.
    bool wanted() const;
    // Listening can work: the action is enabled and shows the choice.
    void setAvailable();
    // Listening cannot work, for `reason` (French): the action is disabled and unchecked.
    void setUnavailable(const QString& reason);

signals:
    // The user turned listening on or off.
    void listeningChanged(bool on);

private:
    void remember(bool on);

    QString settingsFile_;
    QAction* action_ = nullptr;
};

} // namespace vonel
