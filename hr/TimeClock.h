#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "hr/PunchRegistration.h"

namespace talvo {
class ITimeClockDevice;
} // namespace talvo

// The session with one time-clock terminal at a time: its punches, clock and
// users with their fingerprints. Every operation connects, works and
// disconnects, also when it fails.
namespace talvo::hr {

struct THuellaUsuario {
    int Dedo = 0; // finger 0 to 9
    QString Plantilla = {};
};
using THuellasUsuario = QList<THuellaUsuario>;

struct TUsuario {
    int Empleado = 0;
    int IDUsuario = 0;
    int Privilegio = 0;
    bool Habilitado = false;
    QString Nombre = {};
    QString Contrasenya = {};
    THuellasUsuario Huellas = {};
    QString Tarjeta = {}; // empty or "0": none
    bool Encontrado = false; // set by ReadUsers: the terminal has the user
};
using TUsuarios = QList<TUsuario>;

class TZK : public QObject {
    Q_OBJECT
public:
    explicit TZK(QObject *owner = nullptr);
    ~TZK() override;

    QString IP = {};
    int Port = 4370;
    int MachineNumber = 1;
    QString TerminalName = {};

    // The status bar's text (empty: cleared), the progress task, a progress
    // step and a message shown without stopping the operation.
    std::function<void(const QString &)> OnStatus;
    std::function<void(const QString &)> OnTask;
    std::function<void()> OnStep;
    std::function<void(const QString &)> OnMessage;

    void Connect();
    void Disconnect();
    int GetLastError();
    QString GetSDKVersion();
    int GetFingerprintVersion();
    void ReadPunches(int terminal, TMarcajes &punches, bool setClock);
    void ClearPunches();
    QDateTime GetDeviceTime();
    void SyncDeviceTime();
    int GetUserPrivilege(int user, bool textNumbers);
    void ReadUsers(TUsuarios &users);
    // Replaces the users on the terminal, fingerprints included.
    void SendUsers(const TUsuarios &users);
    // Name, PIN, card and state only: nothing is deleted.
    void UpdateUsers(const TUsuarios &users);

private:
    ITimeClockDevice &device();
    QString displayName() const;
    void status(const QString &text);
    void task(const QString &text);
    void step();
    void message(const QString &text);
    void writeUsers(const TUsuarios &users, bool templates);

    std::unique_ptr<ITimeClockDevice> m_device;
};

// The text a terminal operation stops with when the program has no device
// layer for the terminals.
QString NoTimeClockText();

} // namespace talvo::hr
