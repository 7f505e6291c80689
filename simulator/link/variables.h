// The variables behind a camera's serial line. They are kept as text, since some hold several numbers.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace Simulator
{

/// Not thread-safe.
class Variables
{
public:
    std::string_view GetText(std::string_view name) const;
    void SetText(std::string_view name, std::string_view text);
    /// @return The first number of the text; 0 when there is none.
    double Get(std::string_view name) const;
    void Set(std::string_view name, double value) { Set(name, {value}); }
    void Set(std::string_view name, std::initializer_list<double> values);

private:
    std::map<std::string, std::string, std::less<>> texts;
};

} // namespace Simulator
