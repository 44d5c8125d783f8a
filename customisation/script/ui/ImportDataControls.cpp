/*
 * Gives scripts two data-aware controls: a grid backed by TfwDBGrid and a navigator bar built here
 * from tool buttons. Property and method accessors turn the script's object into the C++ widget,
 * and the data source assigned to a control links it to data. A user's click on the bar and a
 * script's BtnClick end in the same switch, which acts on the data set found at that moment.
 * TDataSource is looked up, not added, so it has to be registered before this import runs.
 */
#include <QHBoxLayout>
#include <QToolButton>

#include "customisation/script/ui/ScriptUiImportSupport.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo::scriptui {

namespace {

// The number is at once the index into the glyph and hint tables, the suffix of the button's
// object name and the ordinal of the script type TNavigateBtn. The four must keep one order:
// nbPost is 7, so it takes the eighth glyph and hint and is named "nav7".
enum NavigateButton { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };

// TDBNavigator: one button per move or edit of its data source's data set.
class ScriptDBNavigator final : public QWidget {
public:
    ScriptDBNavigator()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        static const char *const glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
        static const char *const hints[] = {"Primero", "Anterior", "Siguiente", "Último", "Insertar", "Borrar",
            "Modificar", "Grabar", "Cancelar", "Refrescar"};
        for (int i = nbFirst; i <= nbRefresh; ++i) {
            auto *b = new QToolButton(this);
            b->setText(QString::fromUtf8(glyphs[i]));
            b->setToolTip(QString::fromUtf8(hints[i]));
            b->setObjectName(QStringLiteral("nav%1").arg(i));
            row->addWidget(b);
            // The number is captured by value because the loop variable is gone when the click
            // comes.
            connect(b, &QToolButton::clicked, this, [this, i] {
                // A click of the user: a refused move or edit is shown as any error is.
                try {
                    press(i);
                } catch (...) {
                    // Qt does not support exceptions that leave a slot, so they end here. BtnClick
                    // calls press() without this catch, and there the exception travels on to the
                    // guarded wrapper.
                    HandleApplicationException(std::current_exception());
                }
            });
        }
        resize(240, 25);
    }

    // Becomes null by itself when the data source is destroyed, so press() then finds nothing to
    // act on instead of a dangling pointer.
    QPointer<dataset::DataSource> source;
    bool confirmDelete = true;

    void press(int button)
    {
        // Looked up anew at each press, so a data set exchanged behind the source counts from the
        // next click. Without a source, a data set or an open one, the press does nothing and
        // raises nothing.
        dataset::DataSet *ds = source ? source->dataSet() : nullptr;
        if (!ds || !ds->Active())
            return;
        switch (button) {
        case nbFirst:
            ds->First();
            break;
        case nbPrior:
            ds->Prior();
            break;
        case nbNext:
            ds->Next();
            break;
        case nbLast:
            ds->Last();
            break;
        case nbInsert:
            ds->Insert();
            break;
        case nbDelete:
            // With confirmDelete off the question is skipped by the short circuit. With it on, a
            // script's BtnClick(nbDelete) asks the user as well.
            if (!confirmDelete || ConfirmYes(QStringLiteral("¿Borrar el registro?")))
                ds->Delete();
            break;
        case nbEdit:
            ds->Edit();
            break;
        case nbPost:
            ds->Post();
            break;
        case nbCancel:
            ds->Cancel();
            break;
        case nbRefresh:
            ds->Refresh();
            break;
        // Reached when a script passes BtnClick a number outside 0 to 9.
        default:
            break;
        }
    }
};

} // namespace

void ImportDataControls(Environment &env)
{
    const ClassImport *sourceClass = env.findClass(QStringLiteral("TDataSource"));
    env.addType(QStringLiteral(
        "TNavigateBtn = (nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh)"));

    env.addType(QStringLiteral("TDBGridOption = (dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, "
                               "dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, "
                               "dgCancelOnExit, dgMultiSelect)"));
    env.addType(QStringLiteral("TDBGridOptions = set of TDBGridOption"));
    ClassImport &grid = env.addClass(QStringLiteral("TDBGrid"), QStringLiteral("TWinControl"));
    visualConstructor(grid, [](QObject *) {
        auto *g = new TfwDBGrid;
        ScriptControl::of(g);
        g->resize(320, 120);
        // Clicks land on the grid's viewport, not on the grid itself.
        QObject::connect(
            g, &QAbstractItemView::clicked, g, [g] { ScriptControl::of(g)->fire(QStringLiteral("OnClick")); });
        QObject::connect(
            g, &QAbstractItemView::doubleClicked, g, [g] { ScriptControl::of(g)->fire(QStringLiteral("OnDblClick")); });
        return g;
    });
    // The cast yields null for an object that is not a DataSource, and that null goes to
    // SetDataSource.
    readWrite<TfwDBGrid>(
        grid, QStringLiteral("property DataSource: TDataSource"),
        [sourceClass](TfwDBGrid *g) { return hostObject(g->DataSource(), sourceClass); },
        [](TfwDBGrid *g, const Value &v) { g->SetDataSource(qobject_cast<dataset::DataSource *>(objectOf(v))); });
    readWrite<TfwDBGrid>(
        grid, QStringLiteral("property ReadOnly: Boolean"), [](TfwDBGrid *g) { return Value(g->ReadOnly()); },
        [](TfwDBGrid *g, const Value &v) { g->SetReadOnly(v.toBool()); });
    // The set travels as a bit mask in the order of TDBGridOption: dgTitles is the third name, so
    // bit 2, value 4. The 13 names fill bits 0 to 12, which is what 0x1FFF keeps; a further option
    // needs a wider mask.
    readWrite<TfwDBGrid>(
        grid, QStringLiteral("property Options: TDBGridOptions"),
        [](TfwDBGrid *g) { return Value::fromSetBits(g->Options()); },
        [](TfwDBGrid *g, const Value &v) { g->SetOptions(TDBGridOptions(v.setBits() & 0x1FFFu)); });
    readWrite<TfwDBGrid>(
        grid, QStringLiteral("property SelectedIndex: Integer"), [](TfwDBGrid *g) { return Value(g->SelectedIndex()); },
        [](TfwDBGrid *g, const Value &v) { g->SetSelectedIndex(toInt(v)); });
    readOnly<TfwDBGrid>(
        grid, QStringLiteral("property FieldCount: Integer"), [](TfwDBGrid *g) { return Value(g->ColumnCount()); });

    ClassImport &navigator = env.addClass(QStringLiteral("TDBNavigator"), QStringLiteral("TWinControl"));
    visualConstructor(navigator, [](QObject *) {
        auto *n = new ScriptDBNavigator;
        ScriptControl::of(n);
        return n;
    });
    // ScriptDBNavigator has no Q_OBJECT, so qobject_cast could not tell it from another widget and
    // dynamic_cast is used. A failed cast throws, which lets the accessors below use the result
    // unchecked.
    auto navigatorOf = [](CallContext &ctx) {
        auto *n = dynamic_cast<ScriptDBNavigator *>(selfOf<QWidget>(ctx));
        if (!n)
            throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido o ya liberado"));
        return n;
    };
    navigator.addProperty(QStringLiteral("property DataSource: TDataSource"),
        guarded([navigatorOf, sourceClass](
                    CallContext &ctx) { ctx.setResult(hostObject(navigatorOf(ctx)->source.data(), sourceClass)); }),
        guarded([navigatorOf](CallContext &ctx) {
            // In a property setter the assigned value is the last argument.
            navigatorOf(ctx)->source = argObject<dataset::DataSource>(ctx, ctx.argCount() - 1);
        }));
    navigator.addProperty(QStringLiteral("property ConfirmDelete: Boolean"),
        guarded([navigatorOf](CallContext &ctx) { ctx.setResult(Value(navigatorOf(ctx)->confirmDelete)); }),
        guarded([navigatorOf](
                    CallContext &ctx) { navigatorOf(ctx)->confirmDelete = ctx.arg(ctx.argCount() - 1).toBool(); }));
    navigator.addMethod(QStringLiteral("procedure BtnClick(Index: TNavigateBtn)"),
        guarded([navigatorOf](CallContext &ctx) { navigatorOf(ctx)->press(toInt(ctx.arg(0))); }));
}

} // namespace talvo::scriptui
