#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

#include "customers/CRMWorkOrderFiles.h"
#include "framework/data/fwRuleNotes.h"

// The activity card without its screen: a new activity's defaults, the
// copies into the activity when its customer, type, result, next type,
// project or e-mail change, the checks that tell a pending from a finished
// activity, the guard on finished activities and the follow-up a finished
// activity with a next contact gets, written with it in one transaction.
namespace talvo {

class TdcClientes;
class TdcClientesContactos;
class TdcCRMActividades;
class TdcCRMTiposActividad;
class TdcCRMTiposActividadResultados;
class TdcProyectos;
class TfwConnection;
class TkvGetNombreProducto;

// What the card's rules read of the session, fixed when the card opens.
struct TCRMActivityContext {
    QString userCentre; // Centro of the user
    QString userSalesman; // Vendedor of the user
    bool restrictedAreaAccess = false; // AccesoAreasRestingidas
    QDate today = {}; // invalid: the current date
    TfwAsk ask = {}; // the window's: the card's warnings and questions
};

// Today + `days`, a Saturday or Sunday moved on to the next Monday.
QDate CRMNextWorkingDay(const QDate &today, int days);

// The texts the card refuses and asks with.
QString CRMFinishedNoRightText();
QString CRMFinishedConfirmText();
QString CRMPastDateWarningText();
QString CRMProspectQuestionText();

// What a caller knows of a new activity (empty or 0: not given).
struct TCRMNewActivity {
    QString vendedor = {};
    int cliente = 0;
    QDateTime fechaInicio = {};
    int vinculoTipo = 0;
    QString vinculoDocumento = {};
    QString proyecto = {};
    QString expediente = {};
    QString clienteNombre = {};
    QString contactoNombre = {};
    QString clienteNIF = {};
    QString clienteDirec1 = {};
    QString clienteDirec2 = {};
    QString clientePoblacion = {};
    QString clienteCPostal = {};
    QString clienteEstado = {};
    QString clientePais = {};
    QString contactoTelefono1 = {};
    QString clienteRuta = {};
    QString clienteDirEnvio = {};
};

// The card a linked document opens in and the key it is given; no class
// for a kind without one.
struct TCRMLinkedDocument {
    QString className = {};
    QVariant key = {};
};
TCRMLinkedDocument CRMLinkedDocument(int vinculoTipo, const QString &documento);

class TCRMActivityCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCRMActivityCard)
public:
    // `activities` is the card's main component; the others are made on
    // its connection.
    TCRMActivityCard(QObject *owner, TdcCRMActividades *activities, const TCRMActivityContext &context);
    ~TCRMActivityCard() override;

    // Hooks the rules on the main component's fields and data-set events
    // (they run before the component's own).
    void Attach();

    // Saves the main activity: with a follow-up to make, the activity, the
    // follow-up and the link between them are one transaction; when any
    // part fails nothing of it stays (the activity is read back as it was
    // saved before, a new one stays unsaved in the card) and the error is
    // raised.
    void Save();

    // Opens the activity's linked document by class name, not modal;
    // nothing without a document.
    void OpenLinkedDocument();

    // The contact (Cliente, Contador) picked for the activity: false when
    // it does not exist; else the activity is put in edit and takes the
    // contact's number and whatever of its name, department, address,
    // phones and e-mail is filled in.
    bool TakeContact(const QVariant &contactKey);

    // Whether the activity has a customer (a code other than 0).
    bool HasCustomer() const;
    // What a new prospect takes from an activity without customer: the
    // prospect's column and the value (nothing when it has one).
    QList<std::pair<QString, QVariant>> ProspectValues() const;
    // After the prospect card closed with `code`: whether the user is to be
    // asked to take it as the activity's customer.
    bool OffersProspect(int code) const;
    // Puts the activity in edit with that customer (which copies its data).
    void TakeCustomer(int code);

    // The history report's filters on the work-order files: the file's key
    // when set, else its registration number, else none.
    struct TWorkOrderHistoryFilters {
        QString id = {};
        QString matricula = {};
    };
    TWorkOrderHistoryFilters WorkOrderHistoryFilters() const;

    TdcCRMActividades *Activities() const { return m_activities; }
    TdcCRMActividades *FollowUps() const { return m_followUps; }
    TdcClientes *Customers() const { return m_customers; }
    TdcCRMTiposActividadResultados *Results() const { return m_results; }

    // While on, the guard, the before-post rules and the follow-up are off.
    bool InternalUpdate() const { return m_internalUpdate; }

private:
    QDate today() const;
    void hookFields();
    void hookEvents();
    void newActivity();
    void customerChanged();
    void startDateChanged();
    void endHourChanged();
    void typeValidate();
    void typeChanged();
    void resultValidate();
    void resultChanged();
    void nextTypeValidate();
    void nextTypeChanged();
    void projectValidate();
    void projectChanged();
    void emailValidate();
    void fileValidate();
    void fileChanged();
    void registrationValidate();
    void productValidate();
    void productChanged();
    void checkBeforePost();
    void guardFinished();
    bool followUpDue() const;
    void createFollowUp();
    void proposeNextContact();

    TdcCRMActividades *m_activities = nullptr;
    TdcCRMActividades *m_followUps = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcCRMTiposActividad *m_types = nullptr;
    TdcCRMTiposActividadResultados *m_results = nullptr;
    TdcProyectos *m_projects = nullptr;
    TdcClientesContactos *m_contacts = nullptr;
    TkvGetNombreProducto *m_product = nullptr;
    std::optional<TCRMWorkOrderFile> m_file;
    TCRMActivityContext m_context;
    bool m_internalUpdate = false;
    bool m_fileCopy = false;
    bool m_saving = false;
};

} // namespace talvo
