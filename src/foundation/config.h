// Configuration files: named sections of keys and values. Each object belongs to the thread that opened it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ZRV
{

class CSection
{
public:
    using Values = std::map<std::string, std::string, std::less<>>;
    using Children = std::map<std::string, std::unique_ptr<CSection>, std::less<>>;

    explicit CSection(std::string name = {}) : name(std::move(name)) {}

    const std::string& GetName() const { return name; }
    const Values& GetValues() const { return values; }
    const Children& GetChildren() const { return children; }
    bool HasKey(const char* key) const { return values.contains(key); }

    /// The getters answer whether the key exists, and leave the value alone when it does not. A text that is no
    /// number reads as 0. Integers take the base prefixes of C; reals take a point or a comma before their decimals,
    /// whatever the process's locale.
    bool GetValue(const char* key, std::string& value) const;
    bool GetInt(const char* key, int32_t* value) const;
    bool GetDouble(const char* key, double* value) const;

    void SetValue(std::string_view key, std::string_view value);
    /// With six decimals, after the decimal separator of the process's locale.
    void SetDouble(const char* key, double value);

    /// @return Null when there is no such child.
    CSection* GetSection(const char* childName) const;
    CSection* GetSectionAt(int32_t index) const;

    /// The child of that name, which is made when missing.
    CSection& MakeSection(std::string_view childName);
    void Clear();

private:
    std::string name;
    Values values;
    Children children;
};

/// A whole file: the unnamed section whose children are the file's sections.
class CConfig : public CSection
{
public:
    virtual ~CConfig() = default;

    /// Looks in the SDK folder and then beside the host executable, unless the name is absolute or starts with a dot.
    /// @return Null when there is no such file or no reader for its extension.
    static std::unique_ptr<CConfig> Open(const char* name);

    virtual bool Load(const char* path) = 0;
    virtual bool Save(const char* path) const = 0;

    /// What Save() writes.
    virtual std::string Format() const = 0;

    /// Where Open() found the file.
    const std::string& GetPath() const { return foundAt; }

private:
    std::string foundAt;
};

/// Lines of the form section;key;value;
class CConfigCSV : public CConfig
{
public:
    bool Load(const char* path) override;

    /// A failure leaves the old file as it was.
    bool Save(const char* path) const override;
    std::string Format() const override;

    /// Replaces the content by that of a file's text. The path only serves to report malformed lines.
    void Parse(std::string_view text, const char* path);
};

class CConfigProviderBase
{
public:
    /// @param extension With its dot, in any case. @return Null when no reader takes it.
    static const CConfigProviderBase* Find(std::string_view extension);

    virtual std::unique_ptr<CConfig> Create() const = 0;

protected:
    ~CConfigProviderBase() = default;
};

template <class Config>
class CConfigProvider final : public CConfigProviderBase
{
public:
    std::unique_ptr<CConfig> Create() const override { return std::make_unique<Config>(); }
};

/// One section of a file, which is empty when either is missing.
CSection ReadConfigSection(const char* sectionName, const char* fileName = "\\config.csv");

} // namespace ZRV
