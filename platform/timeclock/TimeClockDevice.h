#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/MessageError.h"

namespace talvo {

// No device layer is installed: the text says so.
class TimeClockUnavailable : public MessageError {
public:
    using MessageError::MessageError;
};

// One punch record as the terminal hands it over.
struct TTimeClockRecord {
    QString UserText; // the text form's user number
    int User = 0; // the integer form's user number
    int Verification = 0;
    int InOut = 0;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    int WorkCode = 0; // text form only
};

// A user as the terminal keeps it.
struct TTimeClockUser {
    QString Name;
    QString Password;
    int Privilege = 0;
    bool Enabled = false;
};

// A fingerprint, PIN and card time clock on the network: one call per
// operation of the terminal's own interface. Users are named by a text
// number on terminals that use text numbers, by an integer on the others.
class ITimeClockDevice {
public:
    virtual ~ITimeClockDevice() = default;

    virtual bool Connect(const QString &address, int port) = 0;
    virtual void Disconnect() = 0;
    virtual int LastError() = 0;
    virtual QString Version() = 0;

    // Loads the punch records into the device's buffer.
    virtual bool ReadAllPunches(int machine) = 0;
    virtual bool UsesTextUserNumbers(int machine) = 0;
    virtual bool NextPunchText(int machine, TTimeClockRecord &record) = 0;
    virtual bool NextPunchInteger(int machine, TTimeClockRecord &record) = 0;
    virtual void ClearPunches(int machine) = 0;

    virtual bool GetTime(int machine, QDateTime &time) = 0;
    // Sets the terminal's clock to the computer's.
    virtual bool SetTimeToNow(int machine) = 0;
    // A device parameter's text; nothing when the call fails.
    virtual std::optional<QString> Parameter(int machine, const QString &name) = 0;

    virtual bool ReadUserText(int machine, const QString &user, TTimeClockUser &out) = 0;
    virtual bool ReadUserInteger(int machine, int user, TTimeClockUser &out) = 0;
    // The card of the user read last.
    virtual bool LastUserCard(QString &card) = 0;
    virtual bool ReadTemplate9(int machine, int user, int finger, QString &templ) = 0;
    virtual bool ReadTemplate10(int machine, const QString &user, int finger, QString &templ) = 0;
    // `what` 13: every piece of the user's data.
    virtual void DeleteUser(int machine, const QString &user, int what) = 0;
    virtual void RefreshData(int machine) = 0;
    virtual void BeginBatch(int machine, int mode) = 0;
    virtual void CommitBatch(int machine) = 0;
    virtual void CancelBatch(int machine) = 0;
    // The card the next user write gives its user.
    virtual void SetCardForNextWrite(const QString &card) = 0;
    virtual bool WriteUserText(
        int machine, const QString &user, const QString &name, const QString &password, int privilege, bool enabled)
        = 0;
    virtual bool WriteUserInteger(
        int machine, int user, const QString &name, const QString &password, int privilege, bool enabled)
        = 0;
    virtual bool WriteTemplate9(int machine, int user, int finger, const QString &templ) = 0;
    virtual bool WriteTemplate10(int machine, const QString &user, int finger, int flag, const QString &templ) = 0;
};

using TTimeClockFactory = std::function<std::unique_ptr<ITimeClockDevice>()>;

// Installs the factory the terminals are made by and returns the previous
// one; an empty factory leaves the program without terminals.
TTimeClockFactory SetTimeClockFactory(TTimeClockFactory factory);
bool HasTimeClockFactory();
// A new device from the installed factory; TimeClockUnavailable without one.
std::unique_ptr<ITimeClockDevice> CreateTimeClockDevice();
// "No está instalado el controlador de los terminales de fichaje."
QString NoTimeClockDriverText();

} // namespace talvo
