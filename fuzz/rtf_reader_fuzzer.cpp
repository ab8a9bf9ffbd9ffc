// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each input is read as the help document.

#include "help/rtf_reader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTextDocument* document = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text documents measure fonts: they need an application, and no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    // One document for all inputs, as the help panel keeps one: readRtf replaces its content.
    document = new QTextDocument;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vonel::readRtf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), *document);
    return 0;
}
