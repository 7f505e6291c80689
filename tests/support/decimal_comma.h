// The C run-time's locale of an application that shows its numbers in French.
#pragma once

#include <clocale>
#include <string_view>

namespace Testing
{

/// Sets the locale of the process's C run-time, which the library shares, to one that writes a decimal comma, and
/// puts "C" back when it goes.
class DecimalComma
{
public:
    DecimalComma()
    {
        for (const char* const name : {"French_France.1252", "fr_FR.UTF-8", "de_DE.UTF-8"})
            if (std::setlocale(LC_ALL, name) != nullptr && std::string_view(std::localeconv()->decimal_point) == ",")
                return;
        std::setlocale(LC_ALL, "C");
    }
    DecimalComma(const DecimalComma&) = delete;
    DecimalComma& operator=(const DecimalComma&) = delete;
    ~DecimalComma() { std::setlocale(LC_ALL, "C"); }

    /// False where the system has no such locale.
    static bool IsOn() { return std::string_view(std::localeconv()->decimal_point) == ","; }
};

} // namespace Testing
