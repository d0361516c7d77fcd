.pragma library

// Tab and Shift+Tab through a screen's controls in the order the screen lists them, passing
// over hidden and disabled ones; past either end the focus goes to the menu button.
function usable(item) {
    return item !== null && item !== undefined && item.visible && item.enabled;
}

function move(from, chain, menuButton, step) {
    var index = chain.indexOf(from);
    for (var i = index + step; i >= 0 && i < chain.length; i += step) {
        if (usable(chain[i])) {
            if (chain[i].forceKeyboardFocus)
                chain[i].forceKeyboardFocus();
            else
                chain[i].forceActiveFocus();
            return;
        }
    }
    if (menuButton)
        menuButton.forceActiveFocus();
}

function next(from, chain, menuButton) { move(from, chain, menuButton, 1); }
function previous(from, chain, menuButton) { move(from, chain, menuButton, -1); }

function focusFirst(chain, menuButton) {
    for (var i = 0; i < chain.length; ++i) {
        if (usable(chain[i])) {
            if (chain[i].forceKeyboardFocus)
                chain[i].forceKeyboardFocus();
            else
                chain[i].forceActiveFocus();
            return;
        }
    }
    if (menuButton)
        menuButton.forceActiveFocus();
}

function focusLast(chain, menuButton) {
    focusFirst(chain.slice().reverse(), menuButton);
}
