#pragma once

#include <QString>

// The schema-version record and the companies a user group may open: what
// the main window reads before and while it opens a company.
namespace talvo {

class TfwConnection;

// The schema this program was built for.
constexpr int ProgramDBVersion = 31;
constexpr int ProgramDBRevision = 0;

struct DBVersion {
    int version = 0;
    int revision = 0;
    bool operator==(const DBVersion &) const = default;
};

// Version and revision of the first row of _Properties (0 for an empty value).
DBVersion ReadDBVersion(TfwConnection &connection);
// Adds the version row the database script leaves behind.
void WriteDBVersion(TfwConnection &connection, int version, int revision);

// The question asked when the database is not the program's schema.
QString DBVersionQuestionText(const DBVersion &database);
QString DBVersionStopText();
QString DBUpdateNotAllowedText();

// True for the administrator group; otherwise when the group is not barred
// from the company.
bool IsCompanyAllowed(TfwConnection &connection, const QString &group, int company);
// The lowest company number the group is not barred from (any company for
// the administrator group); -1 when there is none.
int FirstUnrestrictedCompany(TfwConnection &connection, const QString &group);

// The company the next start opens (EmpresaActiva of the installation).
void SaveActiveCompany(int company);

QString NoCompanyAllowedText();
QString CompanyNotAllowedText();
QString NoOpenCompanyText();
QString CompanyOpeningErrorText(int company, const QString &reason);

// "TALVO sql  -  3" while opening, and with "   " and the name once loaded.
QString CompanyCaption(const QString &title, int company);
QString CompanyCaption(const QString &title, int company, const QString &name);

} // namespace talvo
