#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"

// The store of the modules users define (reports, processes, forms): one row
// of _CustomerModules each, shared by every company, and the rules of their
// list windows that need no screen (automatic names, name check, rights).
namespace talvo {

class TfwConnection;
class TfwStringField;
class TfwSmallintField;
class TfwMemoField;
class TfwDateTimeField;
class TfwIntegerField;

// The kinds of module, as the Type column stores them.
enum TCustomerModuleType : int { cmtReport = 0, cmtProcess = 1, cmtForm = 2 };

// What each kind shows: the prefix of its automatic names and its list
// window's captions.
struct TCustomerModuleKind {
    QString prefix = {};
    QString listCaption = {};
    QString menuCaption = {};
};
// The kind of a Type value; a report's for a value outside 0..2.
TCustomerModuleKind CustomerModuleKind(int type);

class Tdc_CustomerModules : public TfwDataComponent {
    Q_OBJECT
public:
    explicit Tdc_CustomerModules(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Name = nullptr;
    TfwStringField *Description = nullptr;
    TfwSmallintField *AreaMenu = nullptr;
    TfwSmallintField *Type = nullptr;
    TfwMemoField *Object = nullptr;
    TfwDateTimeField *Created = nullptr;
    TfwDateTimeField *Modified = nullptr;
    TfwIntegerField *UserId = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// A letter or underscore first, then letters, digits and underscores.
bool IsValidModuleName(const QString &name);

// The prefix and four digits: one past the highest such name of any kind
// (the prefix and "0001" when none). A highest of 9999 gives five digits,
// which no later numbering sees.
QString NextCustomerModuleName(TfwConnection *connection, const QString &prefix);

// The new-row step of a list of `type`: its kind and the next automatic name.
void InitNewModule(Tdc_CustomerModules &modules, int type);
// The before-post step: refuses an invalid Name with the field error that
// names the field twice.
void CheckModuleName(Tdc_CustomerModules &modules);

// The rights the customisation windows ask for.
struct TCustomisationRights {
    bool mayDesign = false; // PermisoDisenyar
    bool restrictedArea = false; // AccesoAreasRestingidas
    bool admin = false; // the "ADMIN" group

    // The logged-in user's.
    static TCustomisationRights Current();
    bool MayCustomise() const { return mayDesign && restrictedArea; }
};
// Raises EfwException unless the user may customise (and, when asked, is an
// administrator).
void CheckCustomisationRights(const TCustomisationRights &rights, bool needAdmin);

// The commands on a module that ask for more than the right to customise.
enum class TModuleCommand { Design, Import, Export };
// Whether `command` on a module of `kind` takes the administrators' group:
// what a report's SQL or a process's script may do is decided only by them,
// so designing and importing either does; exporting a process does too.
bool ModuleCommandNeedsAdmin(int kind, TModuleCommand command);

} // namespace talvo
