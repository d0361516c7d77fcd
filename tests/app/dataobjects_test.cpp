// The QML data objects: list accessors at and past their ends, and objects
// that outlive the worker's lists they were made from.
#include <QJSEngine>
#include <QScopedPointer>
#include <QtTest>

#include <memory>

#include "app/uigeneralconfigurationchanges.h"
#include "app/uiinterfacedata.h"
#include "app/uiinterfacesdata.h"
#include "app/uinetworkconfigurationsdata.h"
#include "app/uitofix.h"
#include "app/uiuserinterventiondata.h"
#include "os/interfacesdata.h"

// Builds each wrapper directly from worker records or plain value structs, with no worker thread
// and no QML window, then reads it back through its accessors. The slots share no objects, so they
// can run in any order. Several also pin who frees a returned object: a parent equal to the
// wrapper means the wrapper does, a null parent leaves it to the caller or to QML. The list types
// answer a bad index differently, some with an empty object and one with null, so each has its own
// bounds test.
class DataObjectsTest : public QObject {
    Q_OBJECT
private slots:
    // The worker frees and rebuilds its interface list when the other kind of
    // list is asked for; an object QML still holds must not read freed memory.
    void interfaceListOutlivesTheWorkersList()
    {
        std::unique_ptr<nrv::InterfacesData> list(new nrv::InterfacesData());
        list->addInterfaceData("Wireless", "wlan0", 2);
        list->addInterfaceData("Wired", "eth0", 1);
        UiInterfacesData wrapped(list.get(), nullptr);
        // Done before the first read, so the count, names and types below can only come from what
        // the constructor copied.
        list.reset();

        QCOMPARE(wrapped.getInterfaceCount(), 2);
        UiInterfaceData* second = wrapped.getInterfaceAt(1);
        QCOMPARE(second->getFriendlyName(), QStringLiteral("Wired"));
        QCOMPARE(second->getOsName(), QStringLiteral("eth0"));
        QCOMPARE(second->getInterfaceType(), 1);
        // The wrapper owns the entry, so the test must not delete it.
        QCOMPARE(second->parent(), &wrapped);
    }

    // Qt Test runs interfaceListBounds once per row. With two entries the last valid index is 1,
    // so 2 catches a check written as <= instead of <, and -1 catches a missing lower bound.
    void interfaceListBounds_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("past the end") << 2;
        QTest::newRow("negative") << -1;
        QTest::newRow("far") << 1000;
    }

    void interfaceListBounds()
    {
        QFETCH(int, index);
        nrv::InterfacesData list;
        list.addInterfaceData("Wireless", "wlan0", 2);
        list.addInterfaceData("Wired", "eth0", 1);
        UiInterfacesData wrapped(&list, nullptr);
        UiInterfaceData* entry = wrapped.getInterfaceAt(index);
        // A bad index gives a blank entry, not null. Its type of -1 differs from the 2 and 1
        // stored in the list.
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->getFriendlyName(), QString());
        QCOMPARE(entry->getInterfaceType(), -1);
    }

    // A wrapper made without a list counts -1, which keeps it apart from an empty list with count
    // 0. Here even the interface and network lists return null, though with a list behind them
    // they answer a bad index with an empty object.
    void listsWithoutRecord()
    {
        UiInterfacesData interfaces;
        QCOMPARE(interfaces.getInterfaceCount(), -1);
        QVERIFY(interfaces.getInterfaceAt(0) == nullptr);
        UiNetworkConfigurationsData networks;
        QCOMPARE(networks.getNumNetworkConfigurations(), -1);
        QVERIFY(networks.getNetworkConfigurationAt(0) == nullptr);
        UiGeneralConfigurationChanges changes;
        QCOMPARE(changes.count(), -1);
        QVERIFY(changes.itemAt(0) == nullptr);
    }

    void networkListBounds()
    {
        // The two bools are set by position. Guest's false, true must read back as hidden, so
        // swapping those fields in Entry would fail the check below.
        UiSingleNetworkData::Entry staff{QStringLiteral("Staff"), QStringLiteral("For staff"), true, false};
        UiSingleNetworkData::Entry guest{QStringLiteral("Guest"), QString(), false, true};
        UiNetworkConfigurationsData networks({staff, guest}, nullptr);
        QCOMPARE(networks.getNumNetworkConfigurations(), 2);

        // The returned object has no parent, so the scoped pointer has to free it.
        QScopedPointer<UiSingleNetworkData> last(networks.getNetworkConfigurationAt(1));
        QCOMPARE(last->getNetworkName(), QStringLiteral("Guest"));
        QCOMPARE(last->getIsHidden(), true);
        // Owned by QML's collector: no parent.
        QVERIFY(last->parent() == nullptr);

        // Out of range gives an empty object, not null.
        for (int index : {2, -1}) {
            QScopedPointer<UiSingleNetworkData> none(networks.getNetworkConfigurationAt(index));
            QVERIFY(!none.isNull());
            QCOMPARE(none->getNetworkName(), QString());
            QCOMPARE(none->getIsDefault(), false);
        }
    }

    void changeListBounds()
    {
        UiGeneralConfigurationChanges empty(QVector<UiConfigurationChangeItem::Item>(), nullptr);
        QCOMPARE(empty.count(), 0);
        QVERIFY(empty.itemAt(0) == nullptr);

        UiConfigurationChangeItem::Item ssid{40001, QStringLiteral("Staff"), true};
        UiConfigurationChangeItem::Item proxy{50002, QString(), false};
        UiGeneralConfigurationChanges changes({ssid, proxy}, nullptr);
        QCOMPARE(changes.count(), 2);
        // Null here, unlike the other two lists, so a caller must check the result before using
        // it.
        QVERIFY(changes.itemAt(-1) == nullptr);
        QVERIFY(changes.itemAt(2) == nullptr);
        UiConfigurationChangeItem* second = changes.itemAt(1);
        QCOMPARE(second->settingId(), 50002);
        QCOMPARE(second->enable(), false);
        QCOMPARE(second->parent(), &changes);
    }

    void interventionCopiesItsRecord()
    {
        std::unique_ptr<nrv::UserInterventionData> record(new nrv::UserInterventionData());
        UiUserInterventionData wrapped(*record, nullptr);
        record.reset();
        // Zero is what the fresh record holds. A UserInterventionData created in QML reads -1 for
        // both ids, so the zeros show that the record was really taken over.
        QCOMPARE(wrapped.getSettingId(), 0);
        QCOMPARE(wrapped.getSimpleRequestId(), 0);
    }

    // The settings-to-fix list reaches QML as a list of objects whose
    // properties scripts can read.
    void toFixListReadsInScript()
    {
        qRegisterMetaType<UiToFix*>("UiToFix*");
        UiToFix::Row row;
        row.settingId = 61306;
        row.helpLink = QStringLiteral("https://help.example.test/cert");
        UiToFix item(row, nullptr);
        // Declared after item, so the engine is destroyed first and does not outlive the object
        // its script list points to.
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("list"),
                                          engine.toScriptValue(QVariantList{QVariant::fromValue(&item)}));
        QCOMPARE(engine.evaluate(QStringLiteral("list[0].SettingId")).toInt(), 61306);
        QCOMPARE(engine.evaluate(QStringLiteral("list[0].HelpLink")).toString(),
                 QStringLiteral("https://help.example.test/cert"));
    }

    void toFixCopyHasNoParent()
    {
        UiToFix::Row row;
        row.settingId = 80020;
        row.incorrectText = QStringLiteral("The clock is wrong.");
        row.canBeAutoFixed = true;
        row.settingIndex = 4;
        // Must be declared before original, which is on the stack: original is then destroyed
        // first and leaves owner's child list. In the reverse order owner would delete a stack
        // object.
        QObject owner;
        UiToFix original(row, &owner);
        UiToFix copy(original);
        QVERIFY(copy.parent() == nullptr);
        QCOMPARE(copy.getSettingId(), 80020);
        QCOMPARE(copy.getIncorrectText(), QStringLiteral("The clock is wrong."));
        QCOMPARE(copy.getCanBeAutoFixed(), true);
        // Read by property name, as a script would. An unknown name would convert to 0, so 4
        // proves both the name and the value.
        QCOMPARE(copy.property("SettingIndex").toInt(), 4);
    }
};

QTEST_MAIN(DataObjectsTest)
#include "dataobjects_test.moc"
