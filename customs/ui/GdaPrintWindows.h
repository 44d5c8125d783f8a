#pragma once

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"

// The container deposit's print and listing windows: the movement prints
// (each kind keeps its own stored formats), the package labels, the
// container listing, the movement journal and its statement, and the
// inventory.
namespace talvo::customs {

// "Imprimir Movimiento GDA": one movement's page report; the movement
// windows open it modally with their movement's Numero and Linea.
class TkvGD031IBase : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// The nine movement prints, one caption (and set of stored formats) each.
class TkvGD031MEI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MSI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MSSI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MSIA final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MSRI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MSRSI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MERI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MERSI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};
class TkvGD031MTI final : public TkvGD031IBase {
    Q_OBJECT
public:
    using TkvGD031IBase::TkvGD031IBase;

protected:
    void mfOnCreate() override;
};

// "Etiquetas GDA": the labels of the movements the opener's filters choose.
class TkvGD031IE final : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
};

// "Listado de Contenedores".
class TkvGD034 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Diario de Movimientos GDA".
class TkvGD037 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Extracto Movimientos GDA": the journal under views of its own; the
// filters handed as the key (GdaStatementKey) are preset.
class TkvGD037S final : public TkvGD037 {
    Q_OBJECT
public:
    using TkvGD037::TkvGD037;
    void BeforeShowModule() override;

protected:
    void mfOnCreate() override;
};

// "Inventario".
class TkvGD038 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::customs
