/*
 * Drives the layout designer as a user would, sending mouse and key events to its surface and then
 * checking geometry, selection, inspector values and the saved layout text. The fixture fills a
 * one-row table, loads a form, binds it to the table and only then enters design mode, which
 * yields the designer and the surface that the tests work on. Events are delivered synchronously,
 * so each result can be checked on the next line. Answers to the closing question must be queued
 * in boxes before RequestClose is called.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/designer/fwDesigner.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo {
namespace {

// Nombre refers to DSClientes, which this text does not declare; the source comes from the
// Clientes table added in SetUp. The labels carry no size, and the free area around (200, 150) is
// where a test drops a new control.
const char *kSessionLayout = "object TkvSesion_Form: TfwDesignDBForm\r\n"
                             "  Width = 400\r\n"
                             "  Height = 300\r\n"
                             "  object DesignerArea: TPanel\r\n"
                             "    Align = alClient\r\n"
                             "    BevelOuter = bvNone\r\n"
                             "    object Etiqueta: TfwLabel\r\n"
                             "      Left = 20\r\n"
                             "      Top = 20\r\n"
                             "      Caption = 'Nombre:'\r\n"
                             "    end\r\n"
                             "    object Borrar: TfwLabel\r\n"
                             "      Left = 20\r\n"
                             "      Top = 100\r\n"
                             "      Caption = 'Sobra'\r\n"
                             "    end\r\n"
                             "    object Nombre: TfwDBEdit\r\n"
                             "      Left = 100\r\n"
                             "      Top = 20\r\n"
                             "      TabOrder = 0\r\n"
                             "      DataSource = DSClientes\r\n"
                             "      DataField = 'Nombre'\r\n"
                             "    end\r\n"
                             "    object Paginas: TfwPageControl\r\n"
                             "      Left = 100\r\n"
                             "      Top = 180\r\n"
                             "      Width = 250\r\n"
                             "      Height = 100\r\n"
                             "      object Uno: TTabSheet\r\n"
                             "        Caption = 'Uno'\r\n"
                             "      end\r\n"
                             "      object Dos: TTabSheet\r\n"
                             "        Caption = 'Dos'\r\n"
                             "      end\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "end\r\n";

void sendMouse(QWidget *surface, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt's buttons value is the state after the event: nothing is held once the button is
    // released, while a press or a move reports the left button down, which is what makes the move
    // a drag.
    const auto buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), surface->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(surface, &e);
}

void click(QWidget *surface, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    sendMouse(surface, QEvent::MouseButtonPress, pos, mods);
    sendMouse(surface, QEvent::MouseButtonRelease, pos, mods);
}

// The argument by is an offset from the start, not an end point. One move covers the whole
// distance, and the release happens at the same spot, so it adds no further movement.
void drag(QWidget *surface, QPoint from, QPoint by)
{
    sendMouse(surface, QEvent::MouseButtonPress, from);
    sendMouse(surface, QEvent::MouseMove, from + by);
    sendMouse(surface, QEvent::MouseButtonRelease, from + by);
}

// Sends the press straight to the surface, so the result does not depend on which widget has the
// keyboard focus. No release follows.
void sendKey(QWidget *surface, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(surface, &e);
}

class DesignerSessionTest : public ::testing::Test {
protected:
    // Runs in a fixed order: the row is posted and the table added before the sources are bound,
    // so the edit has a value to show, and the designer is installed before design mode is
    // switched on, so that FormDesigner has one to return.
    void SetUp() override
    {
        table = new dataset::MemTable(&owner);
        table->setObjectName(QStringLiteral("Clientes"));
        table->addFieldDef(QStringLiteral("Nombre"), dataset::FieldType::String, 30);
        // Ciudad gets no value in the row; it is there to be offered and chosen as a field in the
        // inspector.
        table->addFieldDef(QStringLiteral("Ciudad"), dataset::FieldType::String, 30);
        table->CreateTable();
        table->Append();
        table->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("Ana"));
        table->Post();
        form = std::make_unique<TfwDesignDBForm>(QStringLiteral("TkvSesion"), QString::fromUtf8(kSessionLayout));
        form->LoadDesign();
        form->AddDataSet(table, false);
        form->BindDataSources();
        form->show();
        InstallLayoutDesigner();
        form->SetDesignMode(true);
        designer = FormDesigner(form.get());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // designer without checking it again.
        ASSERT_NE(designer, nullptr);
        surface = designer->Surface();
    }
    void TearDown() override
    {
        // The form goes while the table it shows and the scripted boxes still exist. The designer
        // and surface pointers were obtained through the form and must not be used after this.
        form.reset();
        test::settle();
    }
    // Searches the whole tree below the form and returns null if the name is absent or the object
    // is not a T. Tests use the null to prove a deletion, and look a control up again after an
    // undo instead of keeping an old pointer.
    template<class T = QWidget> T *control(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    // Gives the centre in the form's coordinates, although the tests send it to the surface. That
    // works only while the surface starts at the form's top-left corner.
    QPoint centre(QWidget *w) const { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()).center(); }

    QObject owner;
    dataset::MemTable *table = nullptr;
    std::unique_ptr<TfwDesignDBForm> form;
    TfwDesigner *designer = nullptr;
    QWidget *surface = nullptr;
    TfwScriptedMessages boxes;
};

TEST_F(DesignerSessionTest, ScriptedSessionSavesWhatWasDesigned)
{
    auto *edit = control<layout::TfwDBEdit>("Nombre");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Ana"));

    // Select: the edit beneath the surface does not react.
    click(surface, centre(edit));
    EXPECT_EQ(designer->Selection(), QList<QWidget *> {edit});
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(designer->Inspector()->Component(), edit);

    // Drag by (10, 5).
    drag(surface, centre(edit), QPoint(10, 5));
    EXPECT_EQ(edit->pos(), QPoint(110, 25));

    // Resize by the bottom-right handle; an edit keeps the height its font needs.
    const QSize before = edit->size();
    // Handle 4 is the bottom-right one. Dragging it must leave the top-left corner at (110, 25)
    // and change the size only.
    drag(surface, designer->Handles(edit)[4].center(), QPoint(20, 4));
    EXPECT_EQ(edit->pos(), QPoint(110, 25));
    EXPECT_EQ(edit->size(), before + QSize(20, 0));

    // Keys: Shift+Right widens, Right moves, Escape selects the container.
    sendKey(surface, Qt::Key_Right, Qt::ShiftModifier);
    sendKey(surface, Qt::Key_Right);
    // Each key press counts for one pixel: Shift+Right takes the width gained from 20 to 21, and
    // Right takes the left edge from 110 to 111. Both show up in the saved text as Left = 111 and
    // Width = 142.
    EXPECT_EQ(edit->geometry(), QRect(QPoint(111, 25), before + QSize(21, 0)));
    sendKey(surface, Qt::Key_Escape);
    EXPECT_EQ(designer->Selection(), QList<QWidget *> {form->GetDesignArea()});
    // The design area is never deleted.
    sendKey(surface, Qt::Key_Delete);
    EXPECT_NE(form->GetDesignArea(), nullptr);

    // Add a field label from the palette and bind it in the inspector.
    ASSERT_FALSE(designer->Palette()->Pages().isEmpty());
    EXPECT_EQ(designer->Palette()->Pages().first(), QStringLiteral("Standard"));
    // Choosing a class arms the palette, and the next click on the surface places the control with
    // its top-left corner at the clicked point. Its name is the class name without the leading T,
    // plus a number.
    designer->Palette()->Choose(QStringLiteral("TfwDBFieldLabel"));
    click(surface, QPoint(200, 150));
    auto *label = control<layout::TfwDBFieldLabel>("fwDBFieldLabel1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), form->GetDesignArea());
    EXPECT_EQ(label->pos(), QPoint(200, 150));
    TfwInspector *inspector = designer->Inspector();
    ASSERT_EQ(inspector->Component(), label);
    EXPECT_TRUE(inspector->PropertyNames().contains(QStringLiteral("Font.Name")));
    // No field can be offered until the label has a data source, so DataSource must be set before
    // DataField. The same question gives both fields a few lines further on.
    EXPECT_TRUE(inspector->Choices(QStringLiteral("DataField")).isEmpty());
    EXPECT_EQ(inspector->Choices(QStringLiteral("DataSource")), QStringList {QStringLiteral("DSClientes")});
    EXPECT_TRUE(inspector->SetValue(QStringLiteral("DataSource"), QStringLiteral("DSClientes")));
    EXPECT_EQ(inspector->Choices(QStringLiteral("DataField")), (QStringList {"Nombre", "Ciudad"}));
    EXPECT_TRUE(inspector->SetValue(QStringLiteral("DataField"), QStringLiteral("Ciudad")));
    // The caption was not typed in: it follows from the bound field, Ciudad, with a colon added.
    EXPECT_EQ(label->text(), QStringLiteral("Ciudad:"));
    // Names stay valid and unique; refused values change nothing.
    EXPECT_FALSE(inspector->SetValue(QStringLiteral("Name"), QStringLiteral("Nombre")));
    EXPECT_FALSE(inspector->SetValue(QStringLiteral("Name"), QStringLiteral("1x")));
    EXPECT_FALSE(inspector->SetValue(QStringLiteral("Align"), QStringLiteral("alNinguno")));
    EXPECT_EQ(inspector->Value(QStringLiteral("Align")), QStringLiteral("alNone"));

    // Delete a label.
    click(surface, centre(control("Borrar")));
    sendKey(surface, Qt::Key_Delete);
    // The control has to be gone as soon as the key event returns, since no event loop runs in
    // between.
    EXPECT_EQ(control("Borrar"), nullptr);

    // A label is as large as its caption, and saved so.
    auto *etiqueta = control<layout::TfwLabel>("Etiqueta");
    ASSERT_NE(etiqueta, nullptr);
    // Measured at run time because the size depends on the machine's font; the same numbers fill
    // %1 and %2 in the expected text.
    const QSize caption = etiqueta->fontMetrics().size(Qt::TextShowMnemonic, etiqueta->text());
    EXPECT_EQ(etiqueta->geometry(), QRect(QPoint(20, 20), caption));

    // Close with Yes: saved under the owner's name.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    designer->RequestClose();
    ASSERT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Desea Guardar los Cambios?")});
    EXPECT_FALSE(form->DesignMode());
    EXPECT_TRUE(form->Modified());
    // Compared with the loaded text, Borrar is gone, the design area and Etiqueta have their
    // actual sizes, the page control names its active page, and the new label and DSClientes are
    // written out. Nombre gets a Width but no Height, as its height comes from the font. The
    // comparison is exact, so the order of objects and properties counts too.
    const QString expected = QStringLiteral("object TkvSesion_Form: TfwDesignDBForm\r\n"
                                            "  Width = 400\r\n"
                                            "  Height = 300\r\n"
                                            "  object DesignerArea: TPanel\r\n"
                                            "    Width = 400\r\n"
                                            "    Height = 300\r\n"
                                            "    Align = alClient\r\n"
                                            "    BevelOuter = bvNone\r\n"
                                            "    object Etiqueta: TfwLabel\r\n"
                                            "      Left = 20\r\n"
                                            "      Top = 20\r\n"
                                            "      Width = %1\r\n"
                                            "      Height = %2\r\n"
                                            "      Caption = 'Nombre:'\r\n"
                                            "    end\r\n"
                                            "    object Nombre: TfwDBEdit\r\n"
                                            "      Left = 111\r\n"
                                            "      Top = 25\r\n"
                                            "      Width = 142\r\n"
                                            "      TabOrder = 0\r\n"
                                            "      DataSource = DSClientes\r\n"
                                            "      DataField = 'Nombre'\r\n"
                                            "    end\r\n"
                                            "    object Paginas: TfwPageControl\r\n"
                                            "      Left = 100\r\n"
                                            "      Top = 180\r\n"
                                            "      Width = 250\r\n"
                                            "      Height = 100\r\n"
                                            "      ActivePage = Uno\r\n"
                                            "      object Uno: TTabSheet\r\n"
                                            "        Caption = 'Uno'\r\n"
                                            "      end\r\n"
                                            "      object Dos: TTabSheet\r\n"
                                            "        Caption = 'Dos'\r\n"
                                            "      end\r\n"
                                            "    end\r\n"
                                            "    object fwDBFieldLabel1: TfwDBFieldLabel\r\n"
                                            "      Left = 200\r\n"
                                            "      Top = 150\r\n"
                                            "      DataSource = DSClientes\r\n"
                                            "      DataField = 'Ciudad'\r\n"
                                            "    end\r\n"
                                            "  end\r\n"
                                            "  object DSClientes: TDataSource\r\n"
                                            "  end\r\n"
                                            "end\r\n")
                                 .arg(caption.width())
                                 .arg(caption.height());
    EXPECT_EQ(form->LayoutText(), expected);

    // Reopened, the controls come back where they were.
    TfwDesignDBForm again(QStringLiteral("TkvSesion"), form->LayoutText());
    again.LoadDesign();
    for (const char *name : {"Etiqueta", "Nombre", "fwDBFieldLabel1", "Paginas"}) {
        SCOPED_TRACE(name);
        auto *a = again.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->geometry(), control(name)->geometry());
    }
}

TEST_F(DesignerSessionTest, CancelKeepsDesigningAndNoStoresNothing)
{
    // Makes one change, so that the two ways of closing have something to keep or to drop.
    click(surface, centre(control("Borrar")));
    sendKey(surface, Qt::Key_Delete);
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    designer->RequestClose();
    EXPECT_TRUE(form->DesignMode());
    // Cancel must leave the same designer in place, not close it and open another.
    EXPECT_EQ(FormDesigner(form.get()), designer);
    boxes.answer(TfwScriptedMessages::result(mrNo));
    designer->RequestClose();
    EXPECT_FALSE(form->DesignMode());
    EXPECT_FALSE(form->Modified());
    // The text still contains Borrar although the control was deleted on the form: the stored
    // layout changes only when the answer is Yes.
    EXPECT_EQ(form->LayoutText(), QString::fromUtf8(kSessionLayout));
    EXPECT_EQ(boxes.messages.size(), 2);
}

TEST_F(DesignerSessionTest, CutPasteAndUndoGoThroughTheLayoutText)
{
    auto *etiqueta = control("Etiqueta");
    click(surface, centre(etiqueta));
    sendKey(surface, Qt::Key_C, Qt::ControlModifier);
    sendKey(surface, Qt::Key_V, Qt::ControlModifier);
    // The pasted label cannot keep the name Etiqueta, which is still in use, so it gets a new one
    // made from its class. The caption is copied unchanged.
    auto *copy = control<layout::TfwLabel>("fwLabel1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Nombre:"));
    EXPECT_EQ(copy->parentWidget(), form->GetDesignArea());
    EXPECT_EQ(designer->Selection(), QList<QWidget *> {copy});

    click(surface, centre(control("Borrar")));
    sendKey(surface, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(control("Borrar"), nullptr);
    // Undo steps run backwards: the first restores the cut Borrar at its old place, and the second
    // takes back the paste. Ctrl+C changed nothing, so it takes up no step.
    sendKey(surface, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(control("Borrar"), nullptr);
    EXPECT_EQ(control("Borrar")->pos(), QPoint(20, 100));
    sendKey(surface, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control("fwLabel1"), nullptr);
    // After an undo the data sources are bound again.
    EXPECT_EQ(control<layout::TfwDBEdit>("Nombre")->text(), QStringLiteral("Ana"));
}

TEST_F(DesignerSessionTest, TabClickSwitchesPagesAndNewPagesGoToPageControls)
{
    auto *pages = control<layout::TfwPageControl>("Paginas");
    ASSERT_NE(pages, nullptr);
    // Index 1 is the second tab, Dos. The rectangle is in the tab bar's coordinates, so its centre
    // is mapped to the form before the click.
    const QRect tab = pages->TabBar()->tabRect(1);
    click(surface, pages->TabBar()->mapTo(form.get(), tab.center()));
    EXPECT_EQ(pages->ActivePage()->objectName(), QStringLiteral("Dos"));
    // The click does two things: it switches the page and selects the page control, not the sheet.
    EXPECT_EQ(designer->Selection(), QList<QWidget *> {pages});

    // With a class chosen, a click on the tabs is expected to add a page, TabSheet1, and make it
    // active. Pages and tab bar must then agree on three.
    designer->Palette()->Choose(QStringLiteral("TfwLabel"));
    click(surface, pages->TabBar()->mapTo(form.get(), tab.center()));
    EXPECT_EQ(pages->Pages().size(), 3);
    EXPECT_EQ(pages->ActivePage()->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_EQ(pages->TabBar()->count(), 3);
}

} // namespace
} // namespace talvo
