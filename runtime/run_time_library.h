// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading a shared library at run time into a table of its functions: what FluidSynth,
// PulseAudio's client and RtMidi have in common.

#include <QLibrary>
#include <QString>

#include <optional>
#include <string>

namespace vonel {

// Finds one function of a loaded library by its name.
class FunctionFinder {
public:
    explicit FunctionFinder(QLibrary& library) : library_(library) {}

    // Sets `function` to the library's `name`, or to null; true when found.
    template <typename Function>
    bool operator()(Function& function, const char* name) const
    {
        function = reinterpret_cast<Function>(library_.resolve(name));
        return function != nullptr;
    }

private:
    QLibrary& library_;
};

// Loads `fileName` and lets `findAll(find, table)` fill the table; nothing when the file
// cannot be loaded or `findAll` says a function it needs is missing. The library stays
// loaded for the rest of the process (QLibrary's destructor does not unload it), so the
// functions stay valid.
template <typename Table, typename FindAll>
std::optional<Table> loadRunTimeLibrary(const std::string& fileName, FindAll findAll)
{
    QLibrary library(QString::fromStdString(fileName));
    if (!library.load())
        return std::nullopt;
    Table table;
    if (!findAll(FunctionFinder(library), table))
        return std::nullopt;
    return table;
}

} // namespace vonel
