// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why reading or writing a file failed, in French.

#include <QFileDevice>
#include <QString>

namespace vonel {

// The cause the system gave (`systemError`, an errno value) when it names one: no
// permission, a full disk, a missing folder...; else the step that failed, from `error`,
// without guessing a cause. The system's own words follow in brackets: those of
// `systemError`, or `detail` when there is none.
QString fileFailureReason(QFileDevice::FileError error, int systemError, const QString& detail = {});

} // namespace vonel
