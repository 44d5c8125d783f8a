#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/MessageError.h"

namespace talvo {

// The platform's form-text format for components ("object Name: Class ...
// end"): saved views, grid layouts and report formats are stored in it.
// A component is a QObject; its streamed state is its Qt properties:
// - scalars (bool, integers, double, QString, TColor, Q_ENUM, Q_FLAG sets)
//   that are readable, writable and STORED;
// - QStringList as "Name.Strings = ( ... )";
// - QByteArray as "Name = {" lines of hexadecimal digits "}";
// - a QObject* property holding a FormCollection as "Name = < item ... end >";
// - any other QObject* property as dotted sub-properties ("Font.Name = ...");
// - children whose class is registered and that no property refers to, as
//   nested "object" blocks.
// Only values that differ from a freshly created object of the same class are
// written (so register every streamed class with FormClassRegistry: an
// unregistered root class has no known defaults and writes every property).
// QVariant properties write what they hold (an empty one is not written). Properties named in
// Q_CLASSINFO("FormTextAlways", "A,B") are written even when they hold the default.
// Text properties named in Q_CLASSINFO("FormTextReferences", "A,B") hold the name of
// another component and are written as a bare identifier ("DataSource = DSClientes").

class FormTextError : public MessageError {
public:
    using MessageError::MessageError;
};

// The platform's collection: an ordered list of items owned by the
// collection, each a QObject whose properties are streamed.
class FormCollection : public QObject {
    Q_OBJECT
public:
    explicit FormCollection(QObject *parent = nullptr);
    ~FormCollection() override;

    int count() const { return static_cast<int>(m_items.size()); }
    QObject *itemAt(int index) const;
    QObject *addItem();
    void clear();
    void removeAt(int index);
    // Moves the item at `from` to position `to`.
    void move(int from, int to);
    // A detached item holding the default values, for comparisons.
    std::unique_ptr<QObject> createDefaultItem() const { return newItem(); }

protected:
    virtual std::unique_ptr<QObject> newItem() const = 0;

private:
    std::vector<std::unique_ptr<QObject>> m_items;
};

template<class Item> class FormCollectionOf : public FormCollection {
public:
    using FormCollection::FormCollection;
    Item *item(int index) const { return static_cast<Item *>(itemAt(index)); }
    Item *add() { return static_cast<Item *>(addItem()); }

protected:
    std::unique_ptr<QObject> newItem() const override { return std::make_unique<Item>(); }
};

// Classes that may appear in a text: nested objects are created from here,
// and a fresh instance gives the defaults of a class.
class FormClassRegistry {
public:
    using Factory = std::function<QObject *()>;

    static void registerClass(const QMetaObject *meta, Factory factory);
    template<class T> static void registerClass()
    {
        registerClass(&T::staticMetaObject, [] { return static_cast<QObject *>(new T()); });
    }
    static bool isRegistered(const QString &className);
    // A new object of the class, or null when the class is unknown.
    static QObject *create(const QString &className);
};

// The class name as the text shows it (without C++ namespaces).
QString formClassName(const QMetaObject *meta);

// Writes the component as form text (lines end with CR LF, as the platform's
// form files do).
QString writeFormText(const QObject *component);
// Reads form text into instance: the root block's class name is not checked
// (the instance is what the caller wants filled); nested objects are matched
// by name among the instance's children or created from the registry;
// collections and string lists are replaced. Malformed text, unknown classes
// and unknown properties raise FormTextError.
void readFormText(const QString &text, QObject *instance);
// Checks that a text reads as form text by its grammar alone (no class or
// property is looked up); raises FormTextError when it does not. Objects and
// collections nested more than 64 deep are refused here and by readFormText.
void checkFormText(const QString &text);

} // namespace talvo
