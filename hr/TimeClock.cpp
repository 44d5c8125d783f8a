#include "hr/TimeClock.h"

#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/timeclock/TimeClockDevice.h"

namespace talvo::hr {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Runs `work` and disconnects afterwards, also when it fails.
template<class Work> auto connected(TZK &zk, Work work)
{
    zk.Connect();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            zk.Disconnect();
        } else {
            auto result = work();
            zk.Disconnect();
            return result;
        }
    } catch (...) {
        zk.Disconnect();
        throw;
    }
}

} // namespace

QString NoTimeClockText()
{
    return QStringLiteral("Error: ") + NoTimeClockDriverText() + kCrLf + kCrLf
        + QStringLiteral("NOTA: Este equipo no tiene instalado el controlador de los terminales de fichaje;"
                         " instálelo para trabajar con ellos.");
}

TZK::TZK(QObject *owner)
    : QObject(owner)
{
}

TZK::~TZK() = default;

ITimeClockDevice &TZK::device()
{
    if (!m_device) {
        try {
            m_device = CreateTimeClockDevice();
        } catch (const TimeClockUnavailable &) {
            throw EStop(NoTimeClockText());
        }
    }
    return *m_device;
}

QString TZK::displayName() const
{
    return TerminalName.isEmpty() ? IP : TerminalName;
}

void TZK::status(const QString &text)
{
    if (OnStatus)
        OnStatus(text);
}

void TZK::task(const QString &text)
{
    if (OnTask)
        OnTask(text);
}

void TZK::step()
{
    if (OnStep)
        OnStep();
}

void TZK::message(const QString &text)
{
    if (OnMessage)
        OnMessage(text);
}

void TZK::Connect()
{
    ITimeClockDevice &d = device();
    status(QStringLiteral("Conectando con: ") + displayName() + QStringLiteral("..."));
    const bool ok = d.Connect(IP, Port);
    status(QString());
    if (!ok)
        throw EStop(QStringLiteral("No es posible establecer la conexión con: ") + displayName() + QStringLiteral(" (")
            + IP + u':' + QString::number(Port) + u')' + kCrLf + QStringLiteral("Código Error: ")
            + QString::number(d.LastError()));
}

void TZK::Disconnect()
{
    if (m_device)
        m_device->Disconnect();
}

int TZK::GetLastError()
{
    return device().LastError();
}

QString TZK::GetSDKVersion()
{
    return device().Version();
}

int TZK::GetFingerprintVersion()
{
    const std::optional<QString> version = device().Parameter(MachineNumber, QStringLiteral("~ZKFPVersion"));
    if (!version || *version < QStringLiteral("10"))
        return 9;
    return 10;
}

void TZK::ReadPunches(int terminal, TMarcajes &punches, bool setClock)
{
    punches.clear();
    Connect();
    try {
        ITimeClockDevice &d = device();
        task(QStringLiteral("Descargando..."));
        if (d.ReadAllPunches(MachineNumber)) {
            TTimeClockRecord r;
            const auto add = [&](int user, int mode, int incident) {
                TMarcaje p;
                p.IDTerminal = terminal;
                p.IDUsuario = user;
                p.Modo = mode;
                p.EntradaSalida = r.InOut;
                p.Incidencia = incident;
                p.Fecha = QDate(r.Year, r.Month, r.Day);
                p.Hora = QTime(r.Hour, r.Minute);
                punches.append(p);
            };
            if (d.UsesTextUserNumbers(MachineNumber)) {
                while (d.NextPunchText(MachineNumber, r = TTimeClockRecord()))
                    add(r.UserText.toInt(), pmHuella, r.WorkCode <= 32767 ? r.WorkCode : 0);
            } else {
                while (d.NextPunchInteger(MachineNumber, r = TTimeClockRecord()))
                    add(r.User, r.Verification, 0);
            }
        }
        if (setClock && !d.SetTimeToNow(MachineNumber))
            throw EStop(QStringLiteral("No ha sido posible actualizar la hora. Código Error: ")
                + QString::number(d.LastError()));
    } catch (...) {
        task(QStringLiteral("Desconectando..."));
        Disconnect();
        task(QString());
        throw;
    }
    task(QStringLiteral("Desconectando..."));
    Disconnect();
    task(QString());
}

void TZK::ClearPunches()
{
    connected(*this, [this] { device().ClearPunches(MachineNumber); });
}

QDateTime TZK::GetDeviceTime()
{
    return connected(*this, [this] {
        QDateTime time;
        if (!device().GetTime(MachineNumber, time))
            throw EStop(QStringLiteral("No ha sido posible obtener la hora. Código Error: ")
                + QString::number(device().LastError()));
        return time;
    });
}

void TZK::SyncDeviceTime()
{
    connected(*this, [this] {
        status(QStringLiteral("Actualizando Hora"));
        const bool ok = device().SetTimeToNow(MachineNumber);
        status(QString());
        if (!ok)
            throw EStop(QStringLiteral("No ha sido posible actualizar la hora. Código Error: ")
                + QString::number(device().LastError()));
    });
}

int TZK::GetUserPrivilege(int user, bool textNumbers)
{
    TTimeClockUser found;
    const bool ok = textNumbers ? device().ReadUserText(MachineNumber, QString::number(user), found)
                                : device().ReadUserInteger(MachineNumber, user, found);
    return ok ? found.Privilege : 0;
}

void TZK::ReadUsers(TUsuarios &users)
{
    connected(*this, [&] {
        ITimeClockDevice &d = device();
        const int version = GetFingerprintVersion();
        const bool text = d.UsesTextUserNumbers(MachineNumber);
        for (TUsuario &u : users) {
            const QString number = QString::number(u.IDUsuario);
            task(QStringLiteral("Leyendo Usuario: ") + number);
            TTimeClockUser found;
            const bool ok = text ? d.ReadUserText(MachineNumber, number, found)
                                 : d.ReadUserInteger(MachineNumber, u.IDUsuario, found);
            u.Encontrado = ok;
            if (!ok)
                continue;
            QString card;
            if (d.LastUserCard(card) && card != QStringLiteral("0"))
                u.Tarjeta = card;
            u.Privilegio = found.Privilege;
            u.Habilitado = found.Enabled;
            u.Nombre = found.Name;
            u.Contrasenya = found.Password;
            u.Huellas.clear();
            for (int finger = 0; finger <= 9; ++finger) {
                QString templ;
                const bool has = version == 10 ? d.ReadTemplate10(MachineNumber, number, finger, templ)
                                               : d.ReadTemplate9(MachineNumber, u.IDUsuario, finger, templ);
                if (has)
                    u.Huellas.append({finger, templ});
            }
            step();
        }
    });
}

void TZK::writeUsers(const TUsuarios &users, bool templates)
{
    ITimeClockDevice &d = device();
    const int version = GetFingerprintVersion();
    const bool text = d.UsesTextUserNumbers(MachineNumber);
    if (templates) {
        for (const TUsuario &u : users) {
            task(QStringLiteral("Borrando Usuario: ") + QString::number(u.IDUsuario));
            d.DeleteUser(MachineNumber, QString::number(u.IDUsuario), 13);
            d.RefreshData(MachineNumber);
            step();
        }
    }
    if (text)
        d.BeginBatch(MachineNumber, 0);
    try {
        for (const TUsuario &u : users) {
            const QString number = QString::number(u.IDUsuario);
            task((templates ? QStringLiteral("Creando Usuario: ") : QStringLiteral("Actualizando Usuario: ")) + number);
            const QString name = templates ? ToAscii7(u.Nombre) : u.Nombre;
            const int privilege = GetUserPrivilege(u.IDUsuario, text);
            const QString card = u.Tarjeta.trimmed();
            if (!card.isEmpty() && card != QStringLiteral("0"))
                d.SetCardForNextWrite(card);
            const bool ok = text
                ? d.WriteUserText(MachineNumber, number, name, u.Contrasenya, privilege, u.Habilitado)
                : d.WriteUserInteger(MachineNumber, u.IDUsuario, name, u.Contrasenya, privilege, u.Habilitado);
            const QString who = name + QStringLiteral(" (Terminal ID: ") + number + QStringLiteral(") en la terminal ")
                + displayName() + QStringLiteral(". Código Error: ");
            if (ok && templates) {
                for (const THuellaUsuario &h : u.Huellas) {
                    const bool written = version == 10
                        ? d.WriteTemplate10(MachineNumber, number, h.Dedo, 1, h.Plantilla)
                        : d.WriteTemplate9(MachineNumber, u.IDUsuario, h.Dedo, h.Plantilla);
                    if (!written)
                        message(QStringLiteral("Error Creando la Huella Digital del Usuario: ") + who
                            + QString::number(d.LastError()));
                }
            } else if (!ok) {
                message((templates ? QStringLiteral("Error Creando Usuario: ")
                                   : QStringLiteral("Error Modificando Usuario: "))
                    + who + QString::number(d.LastError()));
            }
            step();
        }
        if (text)
            d.CommitBatch(MachineNumber);
    } catch (...) {
        if (text)
            d.CancelBatch(MachineNumber);
        throw;
    }
}

void TZK::SendUsers(const TUsuarios &users)
{
    connected(*this, [&] { writeUsers(users, true); });
}

void TZK::UpdateUsers(const TUsuarios &users)
{
    connected(*this, [&] { writeUsers(users, false); });
}

} // namespace talvo::hr
