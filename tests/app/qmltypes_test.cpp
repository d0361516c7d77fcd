// Every QML module of the program imports at 1.0 and holds exactly its type,
// and the data objects QML creates read their neutral values.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QtTest>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"

namespace {

// Compiles short QML snippets in fresh engines and reads the created objects through the property
// system, which tests the registrations as QML sees them. The types are registered once, before
// the first slot, because registration holds for the whole process and serves every engine made
// later. Each snippet goes through create(), which yields an object or an error text. The
// creatable types are driven by a table whose rows pair a type name, also the last part of its
// module name, with the values a fresh object must read. The other slots check module boundaries,
// singletons and property writes.
struct TypeCase {
    const char* type;
    // property=value pairs the fresh object must read; empty for none
    QVariantMap expected;
};

// Returns null if the snippet does not compile or cannot be created, and then puts the reason in
// errors; on success errors is left alone. The caller owns the object, which outlives the
// component but must not outlive the engine. The URL names no real file: it is the base for
// relative addresses and appears in error texts.
QObject* create(QQmlEngine& engine, const QByteArray& qml, QString* errors)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:///test.qml")));
    QObject* object = component.create();
    if (object == nullptr && errors != nullptr) {
        *errors = component.errorString();
    }
    return object;
}

}  // namespace

class QmlTypesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerQmlTypes(); }

    void creatableTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("expected");
        // Neutral values differ by type, so they are spelled out: SettingId starts at -1 in
        // UserInterventionData but at 0 in ToFixData, and enable starts as true. An empty map
        // checks only that the type can be created.
        const TypeCase cases[] = {
            {"SingleNetworkData", {{"NetworkName", ""}, {"IsDefault", false}, {"IsHidden", false}}},
            {"NetworkConfigurationsData", {}},
            {"InterfacesData", {}},
            {"InterfaceData", {{"FriendlyName", ""}, {"OsName", ""}, {"InterfaceType", -1}}},
            {"CredentialFormData", {{"Instructions", ""}, {"UsesNtDomain", false}, {"WindowsCredentialSubmission", 0}}},
            {"UnsupportedOsData", {{"Message", ""}, {"Url", ""}}},
            {"UserInterventionData",
             {{"SettingId", -1}, {"SimpleRequestId", -1}, {"ActivityRequiredDisplayText", ""},
              {"PostActivityDisplayText", ""}, {"HelpLink", ""}, {"CanBeInstalled", false},
              {"IsRequired", false}, {"SettingSpecificData", ""}}},
            {"UserInterventionActivity", {{"ActivityResponse", -1}, {"AdditionalValue", ""}, {"ShortAppName", ""}}},
            {"ToFixData", {{"SettingId", 0}, {"SettingIndex", 0}, {"CanBeAutoFixed", false}, {"IsRequired", false}, {"IncorrectText", ""}}},
            {"GeneralConfigurationChanges", {}},
            {"ConfigurationChangeItem", {{"settingId", -1}, {"additionalValue", ""}, {"enable", true}}},
            {"Branding", {{"backgroundColor", ""}, {"foregroundColor", ""}, {"imagePath", ""}}},
            {"HelperUtils", {}},
        };
        for (const TypeCase& c : cases) {
            // The type name doubles as the row name, so a failure names its type and the row can
            // be run alone.
            QTest::newRow(c.type) << QString::fromLatin1(c.type) << c.expected;
        }
    }

    void creatableTypes()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, expected);
        QQmlEngine engine;
        // For HelperUtils this gives "import Vantrel.HelperUtils 1.0", then "HelperUtils {}" on
        // the next line.
        const QByteArray qml = "import Vantrel." + type.toLatin1() + " 1.0\n" + type.toLatin1() + " {}\n";
        QString errors;
        // Declared after the engine, so the object is deleted while its engine still exists.
        QScopedPointer<QObject> object(create(engine, qml, &errors));
        QVERIFY2(object, qPrintable(errors));
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QCOMPARE(object->property(it.key().toLatin1().constData()), it.value());
        }
    }

    // A module holds its own type and no other.
    void moduleHoldsOnlyItsType()
    {
        QQmlEngine engine;
        QString errors;
        QScopedPointer<QObject> object(
            create(engine, "import Vantrel.InterfaceData 1.0\nInterfacesData {}\n", &errors));
        QVERIFY(!object);
        // Checks the reason as well, since a module that failed to import would also give no
        // object.
        QVERIFY2(errors.contains(QLatin1String("InterfacesData is not a type")), qPrintable(errors));
    }

    // The type name here is LibNrvWorkerApi, not the last part of the module name as in the table
    // above. Both bindings are evaluated during creation, so the values can be read as soon as
    // create() returns.
    void bridgeSingleton()
    {
        QQmlEngine engine;
        QString errors;
        QScopedPointer<QObject> object(create(engine,
                                              "import QtQml 2.2\nimport Vantrel.LibNrvWorkerSingleton 1.0\n"
                                              "QtObject { property string name: LibNrvWorkerApi.productName()\n"
                                              "  property string version: LibNrvWorkerApi.versionString() }\n",
                                              &errors));
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(object->property("name").toString(), QStringLiteral("Vantrel"));
        QCOMPARE(object->property("version").toString(), QStringLiteral("804"));
        // The factory hands out the process-wide bridge, which QML must never delete.
        QCOMPARE(QQmlEngine::objectOwnership(LibNrvWorkerInterface::getInstance()), QQmlEngine::CppOwnership);
        // The test never adds this provider to its engine, so it must arrive through the
        // singleton's import or first use.
        QVERIFY(engine.imageProvider(QStringLiteral("branding")) != nullptr);
    }

    // The file singletons come from the resource tree once its files exist.
    void fileSingletons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("StyleSingleton") << "StyleSingleton";
        QTest::newRow("StatusEventValues") << "StatusEventValues";
        QTest::newRow("SettingIds") << "SettingIds";
    }

    // One name serves three times: SettingIds stands for the file :/supporting/SettingIds.qml, the
    // module Vantrel.SettingIds and the singleton itself. A row whose file is absent is reported
    // as skipped, not failed.
    void fileSingletons()
    {
        QFETCH(QString, name);
        if (!QFile::exists(QStringLiteral(":/supporting/") + name + QStringLiteral(".qml"))) {
            QSKIP("The resource tree has no such file yet.");
        }
        QQmlEngine engine;
        QString errors;
        const QByteArray qml = "import QtQml 2.2\nimport Vantrel." + name.toLatin1() + " 1.0\n"
                               "QtObject { property var s: " + name.toLatin1() + " }\n";
        QScopedPointer<QObject> object(create(engine, qml, &errors));
        QVERIFY2(object, qPrintable(errors));
        // A var property accepts anything, so the conversion to an object pointer is what shows
        // that the name resolved to a real instance.
        QVERIFY(object->property("s").value<QObject*>() != nullptr);
    }

    // Each property of the answer keeps its own value.
    void activityPropertiesAreIndependent()
    {
        // All three properties are written before any is read, so a setter that stored into
        // another property's field would show up. The handler runs before create() returns, so no
        // event loop is needed.
        QQmlEngine engine;
        QString errors;
        QScopedPointer<QObject> object(create(engine,
                                              "import QtQml 2.2\nimport Vantrel.UserInterventionActivity 1.0\n"
                                              "UserInterventionActivity { id: a\n"
                                              "  Component.onCompleted: { a.AdditionalValue = \"extra\";\n"
                                              "    a.RestartAppCommandLine = \"vantrel -d\"; a.ActivityResponse = 2 } }\n",
                                              &errors));
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(object->property("AdditionalValue").toString(), QStringLiteral("extra"));
        QCOMPARE(object->property("RestartAppCommandLine").toString(), QStringLiteral("vantrel -d"));
        QCOMPARE(object->property("ActivityResponse").toInt(), 2);
    }
};

// The class is declared in this source file, so the moc output has to be included below; without
// it the meta-object that lists the test slots would be missing at link time.
QTEST_MAIN(QmlTypesTest)
#include "qmltypes_test.moc"
