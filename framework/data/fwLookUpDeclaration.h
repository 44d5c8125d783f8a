#pragma once

#include <QString>
#include <QVariant>

#include "framework/data/fwLookUpList.h"

// A lookup list declared rather than written: the component it lists, its
// key, the fields shown, the maintenance window and which rows it offers.
// A list class stays a class (edit controls create it by its meta-object),
// with only its constructor naming the declaration:
//
//     TluProveedoresCategorias::TluProveedoresCategorias(QObject *owner)
//         : TfwLookUpOf(owner, {.name = "luProveedoresCategorias", .key = "Codigo",
//               .list = "Codigo;Descripcion", .window = "TkvPV006", .order = "Codigo"})
namespace talvo {

class TfwDataComponent;
struct TfwContext;

// How the editing control's filter value is compared.
enum class TfwFilterAs : quint8 {
    Integer, // as a whole number (a master's code)
    Text,
    Given, // as the control gives it (a list of values)
};

// Which rows the list offers: all of the company's, or those whose `field`
// equals `value` (without one: the editing control's filter value).
struct TfwLookUpFilter {
    const char *field = nullptr;
    QVariant value = {};
    TfwFilterAs as = TfwFilterAs::Integer;
};

struct TfwLookUpDeclaration {
    const char *name; // the data set's name
    const char *key;
    const char *list; // ";"-separated, the first is searched
    const char *window = nullptr; // the "Editar..." module
    const char *order = nullptr;
    TfwLookUpFilter filter = {};
    bool everyCompany = false; // a filtered list over every company's rows
};

// The list behind a declaration; TfwLookUpOf gives it its component type.
// Its component works for the list's Company(), taken again at every open.
class TfwDeclaredLookUpList : public TfwLookUpList {
    Q_OBJECT
public:
    using Maker = TfwDataComponent *(*)(QObject *owner, const QString &name, TfwConnection *connection,
        const TfwContext &context);

    void PrepareList() override;
    bool OpenList() override;
    const TfwLookUpDeclaration &Declaration() const { return m_declaration; }

protected:
    TfwDeclaredLookUpList(QObject *owner, Maker maker, TfwLookUpDeclaration declaration);
    TfwDataComponent *BaseComponent() const { return m_dc; }

private:
    Maker m_maker;
    TfwLookUpDeclaration m_declaration;
    TfwDataComponent *m_dc = nullptr;
};

template<class Dc> class TfwLookUpOf : public TfwDeclaredLookUpList {
public:
    Dc *Component() const { return static_cast<Dc *>(BaseComponent()); }

protected:
    TfwLookUpOf(QObject *owner, TfwLookUpDeclaration declaration)
        : TfwDeclaredLookUpList(owner, &make, std::move(declaration))
    {
    }

private:
    static TfwDataComponent *make(
        QObject *owner, const QString &name, TfwConnection *connection, const TfwContext &context)
    {
        return Dc::template Create<Dc>(owner, name, connection, context);
    }
};

} // namespace talvo
