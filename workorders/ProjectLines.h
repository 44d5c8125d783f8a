#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwRuleNotes.h"

// The rows a project keeps beside its card: its agreed products and its
// links. Both follow the project (the card's own row when it hands it
// over), save a new or edited project before their first row, and a link
// opens by its kind or becomes a document attached from the linked-files
// folder.
namespace talvo {
class TdcProductos;
class TdcProyectos;
class TdcProyectosProductos;
class TdcProyectosVinculos;
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::workorders {

// Posts the project when it is being edited or inserted.
void PostProjectFirst(TdcProyectos &project);

class TProjectProductRules : public QObject {
    Q_OBJECT
public:
    TProjectProductRules(TdcProyectos *project, TdcProyectosProductos *rows, TfwConnection *connection);

    // The project's rows follow it; before a row is inserted or posted the
    // project is saved; `Producto` is checked and fills the unit and price.
    void Attach();
    TdcProyectosProductos *Rows() const { return m_rows; }
    TdcProductos *Products() const { return m_products; }
    // The rows of the project, by product.
    void Select();
    // A product that does not exist or may not go on documents is refused.
    void ValidateProduct(const QString &code);
    // The product's base unit and sale tariff price into the row.
    void ProductChanged();

private:
    TdcProyectos *m_project;
    TdcProyectosProductos *m_rows;
    TdcProductos *m_products;
    bool m_checking = false;
};

class TProjectLinkRules : public QObject {
    Q_OBJECT
public:
    TProjectLinkRules(TdcProyectos *project, TdcProyectosVinculos *rows);

    void Attach();
    TdcProyectosVinculos *Rows() const { return m_rows; }
    void Select();
    // Opens the current link by its kind (documents by their association,
    // never a program; mail as "mailto:"; web over http or https); kind " "
    // and an empty link do nothing.
    void OpenLink();
    // The dialog of a document to attach: on the current link's file, else
    // in `folder`; a chosen file becomes the link, of kind "Documento".
    TfwFileRequest AttachRequest(const QString &folder) const;
    void AttachDocument(const QString &fileName);

private:
    TdcProyectos *m_project;
    TdcProyectosVinculos *m_rows;
};

// Where a document to attach is looked for: the company's linked-files
// folder, else the program's folder + "Vinculos/" + the company number.
QString ProjectLinksStartFolder(const QString &carpetaVinculos, const QString &programFolder, int company);

} // namespace talvo::workorders
