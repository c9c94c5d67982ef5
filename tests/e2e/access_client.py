#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader sees of the rack, through the accessibility bus.

  access_client.py tree           every object of the rack: role, name, states
  access_client.py press NAME     the object's first action
  access_client.py text NAME      a display's text
  access_client.py value NAME [V] a level's value; with V, set it first
  access_client.py focused        the name of the object with the focus

It waits (20 seconds at the most) for the rack's window to show its objects,
and fails with status 1 when there is no such object or no such interface.
"""
import sys
import time

import pyatspi

RACK_TITLE = "JOV300 Sound Utility"


def find_rack():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            for j in range(app.childCount):
                frame = app.getChildAtIndex(j)
                if frame is not None and frame.name == RACK_TITLE and frame.childCount > 0:
                    return frame
        time.sleep(0.2)
    sys.exit("no rack window on the accessibility bus")


def children(rack):
    return [rack.getChildAtIndex(i) for i in range(rack.childCount)]


def find(rack, name):
    for child in children(rack):
        if child.name == name:
            return child
    sys.exit("no object named %r" % name)


def states(obj):
    names = {
        pyatspi.STATE_CHECKED: "checked",
        pyatspi.STATE_PRESSED: "pressed",
        pyatspi.STATE_SELECTED: "selected",
        pyatspi.STATE_FOCUSED: "focused",
        pyatspi.STATE_FOCUSABLE: "focusable",
    }
    held = obj.getState()
    words = [word for state, word in names.items() if held.contains(state)]
    if not held.contains(pyatspi.STATE_ENABLED):
        words.append("disabled")
    return ",".join(words)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    rack = find_rack()
    command = argv[1]
    if command == "tree":
        for child in children(rack):
            print("%s\t%s\t%s" % (child.getRoleName(), child.name, states(child)))
    elif command == "press" and len(argv) == 3:
        action = find(rack, argv[2]).queryAction()
        if action.nActions < 1 or not action.doAction(0):
            sys.exit("%r does not act" % argv[2])
    elif command == "text" and len(argv) == 3:
        text = find(rack, argv[2]).queryText()
        print(text.getText(0, -1))
    elif command == "value" and len(argv) in (3, 4):
        value = find(rack, argv[2]).queryValue()
        if len(argv) == 4:
            value.currentValue = float(argv[3])
        print(int(round(value.currentValue)))
    elif command == "focused":
        for child in children(rack):
            if child.getState().contains(pyatspi.STATE_FOCUSED):
                print(child.name)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
