#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/core/Currency.h"

// The work-order files (vehicles or machines) an activity may name, as the
// work-order area gives them (TCustomersServices::crmWorkOrderFiles). Until
// that area fills them the activity's file column is plain text: nothing is
// checked or copied.
namespace talvo {

// What an activity copies of a file.
struct TCRMWorkOrderFile {
    QString id = {};
    QString descripcion = {};
    QString matricula = {};
    QString tipo = {};
    QString marca = {};
    QString codigoModelo = {};
    QString modelo = {};
    QString version = {};
    QString color = {};
    Currency precioVenta = {};
};

class ICRMWorkOrderFiles {
public:
    virtual ~ICRMWorkOrderFiles() = default;
    // The current company's file of that key, or with that registration
    // number.
    virtual std::optional<TCRMWorkOrderFile> Find(const QString &id) = 0;
    virtual std::optional<TCRMWorkOrderFile> FindByRegistration(const QString &matricula) = 0;
    // The file's own check before it is used (blocked, cancelled, warning
    // text); false when the user refused it.
    virtual bool Check(const TCRMWorkOrderFile &file) = 0;
    // The files table's caption and the label of its registration number.
    virtual QString TableCaption() const = 0;
    virtual QString RegistrationLabel() const = 0;
};

// The work-order area's files; null: none.
std::shared_ptr<ICRMWorkOrderFiles> CRMWorkOrderFiles();

} // namespace talvo
