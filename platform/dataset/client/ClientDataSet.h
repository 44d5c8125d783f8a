#pragma once

#include <QByteArray>
#include <QString>

#include "platform/dataset/core/MemTable.h"

namespace talvo::dataset {

// A memory table that reads and writes the platform's XML data packet:
//   <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=".." fieldtype=".." WIDTH=".."/>..
//   </FIELDS><PARAMS/></METADATA><ROWDATA><ROW name="value" .../>..</ROWDATA></DATAPACKET>
// UTF-8 on disk; a null is an absent attribute (so null, "" and 0 differ);
// texts longer than their field's width are refused on reading and writing.
// The program and the tax-agency library exchange their records this way.
class ClientDataSet : public MemTable {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // Creates the in-memory table from the fields (or field defs) and opens it.
    void CreateDataSet();

    // Replaces structure (when the data set has no persistent fields) and rows
    // with the packet's; persistent fields bind by name. Throws DatabaseError
    // naming the file, row and field of a bad value.
    void LoadFromFile(const QString &fileName);
    void LoadFromXml(const QByteArray &xml, const QString &sourceName = QString());
    // Writes every row (in the table's own order, not the view's sort).
    void SaveToFile(const QString &fileName);
    QByteArray SaveToXml();
};

} // namespace talvo::dataset
