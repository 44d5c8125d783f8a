/*
 * Presents the session to scripts as a small tree of Qt objects: a root that hands out one user
 * object and one company object. Each value is a property with a READ function only, so a script
 * can read but not assign it through the meta-object, while C++ code changes it with the plain
 * setters. The root's constructor sets just the user's code and name and the company's number and
 * name; what it leaves out keeps the initial value of its field until a setter runs.
 */
#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"

namespace talvo {

class TfwConnection;

// The session as customer scripts see it through their global `TALVO`.
// Properties are read-only for scripts; the script host fills them once, when
// it is created, from whom its creator runs it for.

class TTALVOUsuario final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Codigo READ Codigo)
    Q_PROPERTY(QString Nombre READ Nombre)
    Q_PROPERTY(bool AccesoAreasRestringidas READ AccesoAreasRestringidas)
public:
    explicit TTALVOUsuario(QObject *owner = nullptr)
        : QObject(owner)
    {
    }
    int Codigo() const { return m_codigo; }
    QString Nombre() const { return m_nombre; }
    bool AccesoAreasRestringidas() const { return m_accesoAreasRestringidas; }

    void setCodigo(int v) { m_codigo = v; }
    void setNombre(const QString &v) { m_nombre = v; }
    void setAccesoAreasRestringidas(bool v) { m_accesoAreasRestringidas = v; }

private:
    int m_codigo = 0;
    QString m_nombre;
    // False unless the setter is called: the identity passed to TTALVO does not reach this flag.
    bool m_accesoAreasRestringidas = false;
};

class TTALVOEmpresa final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Numero READ Numero)
    Q_PROPERTY(QString Nombre READ Nombre)
    Q_PROPERTY(QString NIF READ NIF)
    Q_PROPERTY(quint8 NivelesPC READ NivelesPC)
    Q_PROPERTY(quint8 SubcuentasLong READ SubcuentasLong)
    Q_PROPERTY(bool Analitica READ Analitica)
public:
    explicit TTALVOEmpresa(QObject *owner = nullptr)
        : QObject(owner)
    {
    }
    int Numero() const { return m_numero; }
    QString Nombre() const { return m_nombre; }
    QString NIF() const { return m_nif; }
    quint8 NivelesPC() const { return m_nivelesPC; }
    quint8 SubcuentasLong() const { return m_subcuentasLong; }
    bool Analitica() const { return m_analitica; }

    void setNumero(int v) { m_numero = v; }
    void setNombre(const QString &v) { m_nombre = v; }
    void setNIF(const QString &v) { m_nif = v; }
    void setNivelesPC(quint8 v) { m_nivelesPC = v; }
    void setSubcuentasLong(quint8 v) { m_subcuentasLong = v; }
    void setAnalitica(bool v) { m_analitica = v; }

private:
    int m_numero = 0;
    QString m_nombre;
    QString m_nif;
    // Held in eight bits, so the setter's argument must lie in 0 to 255; a larger integer would
    // wrap when converted.
    quint8 m_nivelesPC = 0;
    quint8 m_subcuentasLong = 0;
    bool m_analitica = false;
};

class TTALVO final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *Usuario READ UsuarioObject)
    Q_PROPERTY(QObject *Empresa READ EmpresaObject)
    Q_PROPERTY(QString ModuloActivo READ ModuloActivo)
public:
    // Takes whom the script runs for and the session connection.
    explicit TTALVO(const TTALVOIdentity &identity, QObject *owner = nullptr);

    TTALVOUsuario *Usuario() const { return m_usuario; }
    TTALVOEmpresa *Empresa() const { return m_empresa; }
    QString ModuloActivo() const { return m_moduloActivo; }
    void setModuloActivo(const QString &className) { m_moduloActivo = className; }
    TfwConnection *DBConnection() const { return m_connection; }

private:
    // The properties are declared as QObject *, so these two return the base type, while C++
    // callers use the typed getters above. They can be private because the code moc generates is a
    // member of the class.
    QObject *UsuarioObject() const { return m_usuario; }
    QObject *EmpresaObject() const { return m_empresa; }

    // A QObject child of this object, deleted with it; callers of Usuario() must not delete it.
    TTALVOUsuario *m_usuario;
    TTALVOEmpresa *m_empresa;
    QString m_moduloActivo;
    // Borrowed from the session, and not deleted here.
    TfwConnection *m_connection;
};

// Declared for scripts; the program does not fill it.
class TTALVOApp final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ModuloActivo READ ModuloActivo)
public:
    explicit TTALVOApp(QObject *owner = nullptr)
        : QObject(owner)
    {
    }
    QString ModuloActivo() const { return m_moduloActivo; }

private:
    QString m_moduloActivo;
};

} // namespace talvo
