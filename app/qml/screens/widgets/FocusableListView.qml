import QtQuick 2.6

// A list whose dashed frame marks keyboard focus only: a click focuses it without the frame.
FocusScope {
    id: focusableListView_Id

    property double scaleFactor: 1
    property alias model: innerList_Id.model
    property alias delegate: innerList_Id.delegate
    property alias currentIndex: innerList_Id.currentIndex
    property alias boundsBehavior: innerList_Id.boundsBehavior
    property double spacing: 1
    property string backgroundColor: "#E0E0E0"
    property bool upDownMovesContents: false
    property alias count: innerList_Id.count
    property alias listView: innerList_Id
    property bool keyboardFocused: false
    readonly property bool frameShown: innerList_Id.activeFocus && keyboardFocused

    function forceKeyboardFocus() {
        keyboardFocused = true;
        innerList_Id.forceActiveFocus();
    }
    function decrementCurrentIndex() { innerList_Id.decrementCurrentIndex(); }
    function incrementCurrentIndex() { innerList_Id.incrementCurrentIndex(); }
    function indexAt(x, y) { return innerList_Id.indexAt(x, y); }
    function positionViewAtBeginning() {
        innerList_Id.positionViewAtBeginning();
        innerList_Id.currentIndex = 0;
    }
    function positionViewAtEnd() {
        innerList_Id.positionViewAtEnd();
        innerList_Id.currentIndex = innerList_Id.count - 1;
    }
    function positionViewAtIndex(index, mode) {
        innerList_Id.positionViewAtIndex(index, mode);
        innerList_Id.currentIndex = index;
    }
    // Rows call this from their own mouse areas: a click selects and focuses, with no frame.
    function selectByMouse(index) {
        innerList_Id.currentIndex = index;
        innerList_Id.forceActiveFocus();
    }

    // The row at a view edge; on a gap between rows, the neighbour one spacing inwards.
    function rowAtEdge(top) {
        var x = innerList_Id.contentX + innerList_Id.width / 2;
        var y = top ? innerList_Id.contentY : innerList_Id.contentY + innerList_Id.height - 1;
        var index = innerList_Id.indexAt(x, y);
        if (index === -1)
            index = innerList_Id.indexAt(x, top ? y + innerList_Id.spacing : y - innerList_Id.spacing);
        return index;
    }

    DottedRect {
        anchors.fill: parent
        color: focusableListView_Id.backgroundColor
        showLine: focusableListView_Id.frameShown
    }

    ListView {
        id: innerList_Id
        anchors.fill: parent
        anchors.margins: Math.max(1 * focusableListView_Id.scaleFactor, 1)
        spacing: Math.max(focusableListView_Id.spacing * focusableListView_Id.scaleFactor, 1)
        clip: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: 0
        highlightMoveDuration: 0

        onActiveFocusChanged: {
            if (!activeFocus)
                focusableListView_Id.keyboardFocused = false;
        }

        Keys.onPressed: {
            var index;
            switch (event.key) {
            case Qt.Key_Home:
                focusableListView_Id.positionViewAtBeginning();
                break;
            case Qt.Key_End:
                focusableListView_Id.positionViewAtEnd();
                break;
            case Qt.Key_PageUp:
                index = focusableListView_Id.rowAtEdge(true);
                if (index === -1)
                    focusableListView_Id.positionViewAtBeginning();
                else
                    focusableListView_Id.positionViewAtIndex(index, ListView.End);
                break;
            case Qt.Key_PageDown:
                index = focusableListView_Id.rowAtEdge(false);
                if (index === -1)
                    focusableListView_Id.positionViewAtEnd();
                else
                    focusableListView_Id.positionViewAtIndex(index, ListView.Beginning);
                break;
            case Qt.Key_Up:
                if (focusableListView_Id.upDownMovesContents) {
                    index = focusableListView_Id.rowAtEdge(true);
                    if (index > 0)
                        innerList_Id.positionViewAtIndex(index - 1, ListView.Beginning);
                } else {
                    innerList_Id.decrementCurrentIndex();
                }
                break;
            case Qt.Key_Down:
                if (focusableListView_Id.upDownMovesContents) {
                    index = focusableListView_Id.rowAtEdge(false);
                    if (index !== -1 && index + 1 < innerList_Id.count)
                        innerList_Id.positionViewAtIndex(index + 1, ListView.End);
                } else {
                    innerList_Id.incrementCurrentIndex();
                }
                break;
            default:
                return;
            }
            event.accepted = true;
        }
    }
}
