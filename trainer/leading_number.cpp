// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/leading_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace vonel {

namespace {

// Walks the text one meaningful character at a time, skipping blanks wherever they are.
class Cursor {
public:
    explicit Cursor(QStringView text) : text_(text) { skipBlanks(); }

    bool atEnd() const { return pos_ >= text_.size(); }
    QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }

    void advance()
    {
        ++pos_;
        skipBlanks();
    }

    bool take(char c)
    {
        if (peek().toUpper() != QLatin1Char(c))
            return false;
        advance();
        return true;
    }

    bool peekDigit() const { return isDigit(peek()); }

private:
    static bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(text_[pos_]))
            ++pos_;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 99;
}

// The digits after &H or &O, as a plain non-negative integer (no sign wrap).
double readRadixInteger(Cursor& cursor, int radix)
{
    double value = 0;
    for (int d = digitValue(cursor.peek()); d < radix; d = digitValue(cursor.peek())) {
        value = value * radix + d;
        cursor.advance();
    }
    return value;
}

// The parts of a decimal number as they were read, digits only.
struct DecimalParts {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    bool negativeExponent = false;
    std::string exponentDigits;
};

DecimalParts readDecimalParts(Cursor& cursor)
{
    DecimalParts parts;
    if (cursor.peek() == u'-' || cursor.peek() == u'+') {
        parts.negative = cursor.peek() == u'-';
        cursor.advance();
    }
    while (cursor.peekDigit()) {
        parts.integerDigits += static_cast<char>(cursor.peek().unicode());
        cursor.advance();
    }
    if (cursor.take('.')) {
        while (cursor.peekDigit()) {
            parts.fractionDigits += static_cast<char>(cursor.peek().unicode());
            cursor.advance();
        }
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return parts;
    const QChar letter = cursor.peek().toUpper();
    if (letter == u'E' || letter == u'D') {
        // The exponent counts only when digits follow: "3E" and "3E+" read as 3.
        Cursor probe = cursor;
        probe.advance();
        bool negativeExponent = false;
        if (probe.peek() == u'-' || probe.peek() == u'+') {
            negativeExponent = probe.peek() == u'-';
            probe.advance();
        }
        std::string digits;
        while (probe.peekDigit()) {
            digits += static_cast<char>(probe.peek().unicode());
            probe.advance();
        }
        if (!digits.empty()) {
            parts.negativeExponent = negativeExponent;
            parts.exponentDigits = std::move(digits);
            cursor = probe;
        }
    }
    return parts;
}

// Beyond the range of a double: infinite when the number's order of magnitude is positive,
// zero when it is negative.
double outOfRangeValue(const DecimalParts& parts)
{
    const std::string digits = parts.integerDigits + parts.fractionDigits;
    const std::string::size_type firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return 0;
    constexpr long long kSaturation = 1'000'000'000;
    long long exponent = 0;
    for (char c : parts.exponentDigits)
        exponent = std::min(kSaturation, exponent * 10 + (c - '0'));
    if (parts.negativeExponent)
        exponent = -exponent;
    const long long order =
        static_cast<long long>(parts.integerDigits.size()) - static_cast<long long>(firstNonZero) + exponent;
    return order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The standard library converts the digits, so that the result is correctly rounded and
// independent of the user's locale.
double readDecimal(Cursor& cursor)
{
    const DecimalParts parts = readDecimalParts(cursor);
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return 0;
    std::string ascii = parts.integerDigits.empty() ? std::string("0") : parts.integerDigits;
    if (!parts.fractionDigits.empty())
        ascii += '.' + parts.fractionDigits;
    if (!parts.exponentDigits.empty())
        ascii += (parts.negativeExponent ? "e-" : "e") + parts.exponentDigits;

    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = outOfRangeValue(parts);
    return parts.negative ? -value : value;
}

} // namespace

double readLeadingNumber(QStringView text)
{
    Cursor cursor(text);
    if (cursor.peek() == u'&') {
        Cursor probe = cursor;
        probe.advance();
        if (probe.take('H'))
            return readRadixInteger(probe, 16);
        if (probe.take('O'))
            return readRadixInteger(probe, 8);
        return 0;
    }
    return readDecimal(cursor);
}

} // namespace vonel
