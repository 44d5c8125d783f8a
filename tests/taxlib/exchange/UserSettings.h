#pragma once

#include <QLocale>
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"

namespace talvo::test {

// The user's number and date settings under which the exchange files and the
// SII conversions must behave the same.
struct UserSettings {
    const char *name;
    QChar decimal;
    QChar thousands;
    QChar dateSeparator;
    const char *shortDateFormat;
    QLocale::Language language;
};

inline const UserSettings userSettings[] = {
    {"comma", u',', u'.', u'-', "dd/mm/yyyy", QLocale::Spanish},
    {"point", u'.', u',', u'/', "mm/dd/yyyy", QLocale::English},
    {"commaSlash", u',', u' ', u'/', "dd/mm/yyyy", QLocale::German},
};

inline void PrintTo(const UserSettings &u, std::ostream *os)
{
    *os << u.name;
}

inline std::string userSettingsName(const ::testing::TestParamInfo<UserSettings> &info)
{
    return info.param.name;
}

// Puts the settings in place for one test and restores the former ones.
class ScopedUserSettings {
public:
    explicit ScopedUserSettings(const UserSettings &u)
        : m_saved(formatSettings())
        , m_savedNumeric(std::setlocale(LC_NUMERIC, nullptr))
    {
        FormatSettings s = FormatSettings::spanish();
        s.decimalSeparator = u.decimal;
        s.thousandSeparator = u.thousands;
        s.dateSeparator = u.dateSeparator;
        s.shortDateFormat = QString::fromLatin1(u.shortDateFormat);
        setFormatSettings(s);
        QLocale::setDefault(QLocale(u.language));
        // A comma-decimal C locale as well, where the machine has one.
        if (u.decimal == u',' && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    }
    ~ScopedUserSettings()
    {
        setFormatSettings(m_saved);
        QLocale::setDefault(m_savedLocale);
        std::setlocale(LC_NUMERIC, m_savedNumeric.c_str());
    }
    Q_DISABLE_COPY_MOVE(ScopedUserSettings)

private:
    FormatSettings m_saved;
    QLocale m_savedLocale;
    std::string m_savedNumeric;
};

} // namespace talvo::test
