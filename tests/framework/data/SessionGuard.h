/*
 * Lets a test point the process-wide session values at its own database and puts them back
 * afterwards. The guard copies the values when it is constructed and writes them back when it is
 * destroyed, so it has to exist before PointSessionAt or the test changes them.
 */
#pragma once

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// Restores the process-wide session values a test changes.
struct SessionGuard {
    // A value added here needs its line in the destructor too, or it stays changed for later
    // tests.
    QString serverName = DBServerName;
    QString name = DBName;
    QString dbUserId = DBUserId;
    QString password = DBPassword;
    sql::TlsSettings tls = DBServerTls;
    QString appName = ConnectionAppName;
    int company = CurrentCompany;
    QString companyName = CurrentCompanyName;
    int userId = CurrentUserId;
    QString userName = CurrentUserName;
    int timeout = DefaultCommandTimeout;
    ~SessionGuard()
    {
        DBServerName = serverName;
        DBName = name;
        DBUserId = dbUserId;
        DBPassword = password;
        DBServerTls = tls;
        ConnectionAppName = appName;
        CurrentCompany = company;
        CurrentCompanyName = companyName;
        CurrentUserId = userId;
        CurrentUserName = userName;
        DefaultCommandTimeout = timeout;
    }
};

// Makes new connections of the session values reach the test database.
inline void PointSessionAt(const TestDatabase &db)
{
    DBServerName = testServer().host;
    DBUserId = testServer().user;
    DBName = db.name();
}

} // namespace talvo::test
