import QtQuick 2.6

// Stacks toasts shown close together; each leaves on its own.
Column {
    id: toastManager_Id
    spacing: 5
    anchors.centerIn: parent
    z: 1000

    function show(text, duration) {
        var toast = toastComponent_Id.createObject(toastManager_Id);
        toast.show(text, duration);
        return toast;
    }

    function showWithTextColor(text, duration, textColor) {
        var toast = toastComponent_Id.createObject(toastManager_Id);
        toast.showWithTextColor(text, duration, textColor);
        return toast;
    }

    Component {
        id: toastComponent_Id
        Toast {
            selfDestroying: true
            maxTextWidth: toastManager_Id.parent ? Math.max(toastManager_Id.parent.width * 0.9 - 2 * margin, 40) : 100000
        }
    }
}
