#include "hr/TerminalUsers.h"

#include <memory>

#include "framework/data/fwExceptions.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

namespace {

// Why the terminal cannot be used; empty when it can. It leaves the address
// and description in `zk`.
QString terminalUsersProblem(TdcRHTerminales &t, const QString &code, TZK &zk)
{
    bool number = false;
    const int value = code.trimmed().toInt(&number);
    if (!number || !t.SelectByPK(value))
        return QStringLiteral("No Existe el Terminal: ") + code;
    const QString name = t.Descripcion->AsString().trimmed();
    if (t.Activa->AsInteger() != 1)
        return QStringLiteral("La Terminal: ") + name + QStringLiteral(" No esta Activada. Ver Lista Terminales");
    if (t.IP->AsString().trimmed().isEmpty())
        return QStringLiteral("La Terminal: ") + name
            + QStringLiteral(" No tiene asignada ninguna IP. Ver Lista Terminales");
    zk.IP = t.IP->AsString().trimmed();
    zk.TerminalName = name;
    return QString();
}

QString noTerminalUserText(const TdcRHEmpleados &e)
{
    return QStringLiteral("El Empleado: ") + e.Alias->AsString() + QStringLiteral(" (") + e.Codigo->AsString()
        + QStringLiteral("). No tiene asignado ningún número de [ID de Terminal]");
}

template<class T> std::unique_ptr<T> terminalUsersComponent(TfwConnection *connection, const TfwContext &context)
{
    return std::unique_ptr<T>(TfwDataComponent::Create<T>(nullptr, QString(), connection, context));
}

} // namespace

QStringList ReceiveTerminalUsers(
    TZK &zk, TfwConnection *connection, const TfwContext &context, int terminal, const QList<int> &employees)
{
    auto terminals = terminalUsersComponent<TdcRHTerminales>(connection, context);
    auto e = terminalUsersComponent<TdcRHEmpleados>(connection, context);
    auto prints = terminalUsersComponent<TdcRHEmpleadosIdentificacion>(connection, context);
    const QString problem = terminalUsersProblem(*terminals, QString::number(terminal), zk);
    if (!problem.isEmpty())
        throw EStop(problem);
    const QString terminalName = zk.TerminalName;

    TUsuarios users;
    for (const int code : employees) {
        if (!e->SelectByPK(code))
            continue;
        if (e->TerminalID->AsInteger() < 1)
            throw EStop(noTerminalUserText(*e));
        users.append({.Empleado = code, .IDUsuario = e->TerminalID->AsInteger()});
    }
    zk.ReadUsers(users);

    QStringList incidences;
    for (const TUsuario &u : std::as_const(users)) {
        if (!e->SelectByPK(u.Empleado))
            continue;
        const bool nothing = u.Huellas.isEmpty() && u.Tarjeta.isEmpty() && u.Contrasenya.isEmpty();
        if (nothing)
            incidences << QStringLiteral("El Empleado: ") + e->Alias->AsString() + QStringLiteral(" (ID Terminal: ")
                    + e->TerminalID->AsString()
                    + QStringLiteral("). No tiene registrado las huellas ni Contraseña ni número de Tarjeta."
                                     " Terminal de ")
                    + terminalName;
        // A user the terminal does not have leaves the employee as it is.
        if (!u.Encontrado)
            continue;
        if (e->TerminalContrasenya->Text() != u.Contrasenya) {
            e->Edit();
            e->TerminalContrasenya->setText(u.Contrasenya);
            e->Post();
        }
        if (e->CodigoInterno->AsString() != u.Tarjeta) {
            e->Edit();
            e->CodigoInterno->setAsString(u.Tarjeta);
            e->Post();
        }
        if (u.Huellas.isEmpty())
            continue;
        prints->SelectWhere(QStringList {QStringLiteral("Empleado"), QStringLiteral("Tipo")}, 0, QString(),
            QVariantList {u.Empleado, 0}, QStringList {QStringLiteral("="), QStringLiteral("=")});
        while (!prints->IsEmpty())
            prints->Delete();
        for (const THuellaUsuario &h : u.Huellas) {
            if (h.Plantilla.trimmed().isEmpty())
                continue;
            prints->Append();
            prints->Empleado->setAsInteger(u.Empleado);
            prints->Tipo->setAsInteger(0);
            prints->Codigo->setAsInteger(h.Dedo);
            prints->Template->setAsString(h.Plantilla);
            prints->Post();
        }
    }
    return incidences;
}

QStringList SendTerminalUsers(TZK &zk, TfwConnection *connection, const TfwContext &context, const QString &terminals,
    const QList<int> &employees, TSendUsersMode mode)
{
    auto t = terminalUsersComponent<TdcRHTerminales>(connection, context);
    auto e = terminalUsersComponent<TdcRHEmpleados>(connection, context);
    auto prints = terminalUsersComponent<TdcRHEmpleadosIdentificacion>(connection, context);
    QStringList incidences;
    for (const QString &piece : terminals.split(u'|')) {
        const QString code = piece.trimmed();
        if (code.isEmpty())
            continue;
        const QString problem = terminalUsersProblem(*t, code, zk);
        if (!problem.isEmpty()) {
            incidences << problem;
            continue;
        }
        TUsuarios users;
        for (const int employee : employees) {
            if (!e->SelectByPK(employee))
                continue;
            if (e->TerminalID->AsInteger() < 1) {
                incidences << noTerminalUserText(*e);
                continue;
            }
            TUsuario u;
            u.Empleado = employee;
            u.IDUsuario = e->TerminalID->AsInteger();
            u.Nombre = e->Alias->AsString();
            u.Habilitado = e->Estatus->AsInteger() != esInactivo;
            u.Contrasenya = e->TerminalContrasenya->Text();
            u.Tarjeta = e->CodigoInterno->AsString();
            prints->SelectWhere(QStringList {QStringLiteral("Empleado"), QStringLiteral("Tipo")}, 0,
                QStringLiteral("Codigo"), QVariantList {employee, 0},
                QStringList {QStringLiteral("="), QStringLiteral("=")});
            for (prints->First(); !prints->Eof(); prints->Next())
                u.Huellas.append({prints->Codigo->AsInteger(), prints->Template->AsString()});
            users.append(u);
        }
        if (mode == suTodo)
            zk.SendUsers(users);
        else
            zk.UpdateUsers(users);
    }
    return incidences;
}

} // namespace talvo::hr
