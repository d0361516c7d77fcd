import QtQuick 2.0

QtObject {
    property int ActivityResponse: -1
    property string AdditionalValue: ""
    property string RestartAppCommandLine: ""
    property string ShortAppName: ""
}
