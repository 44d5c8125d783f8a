#pragma once

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"

namespace talvo::test {

// Restores the process-wide session values a test changes.
struct SessionGuard {
    QString serverName = DBServerName;
    QString name = DBName;
    QString userId = DBUserId;
    QString password = DBPassword;
    QString appName = ConnectionAppName;
    int company = CurrentCompany;
    int timeout = DefaultCommandTimeout;
    ~SessionGuard()
    {
        DBServerName = serverName;
        DBName = name;
        DBUserId = userId;
        DBPassword = password;
        ConnectionAppName = appName;
        CurrentCompany = company;
        DefaultCommandTimeout = timeout;
    }
};

} // namespace talvo::test
