#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a whole cheque through the screen readers' bus (AT-SPI) and nothing
else: the real program, under its own X server, D-Bus session and
accessibility bus (start it under `dbus-run-session -- xvfb-run -a`).

It checks what a blind pupil depends on: the blocks can be placed by their
accessible action, each sentence of the clerk comes as a text change carrying
the sentence, the new cheque says its amount, the amount line tells what was
written so far, and no accessible text anywhere in the program (hidden history
window included) gives away the expected wording while the cheque runs; nor
does any table cell take the focus.

Fails, with the reason, when the bus or the bridge cannot be reached.
Usage: test_atspi_play.py PECUNETTE_BINARY"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20  # seconds to wait for anything the program should do at once


def fail(message):
    print('ÉCHEC : ' + message, file=sys.stderr)
    sys.exit(1)


try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    fail(f'pyatspi manque ({error}) : installer python3-pyatspi (scripts/setup.sh)')

if len(sys.argv) != 2:
    fail('usage : test_atspi_play.py PECUNETTE')
BINARY = sys.argv[1]
if not os.environ.get('DBUS_SESSION_BUS_ADDRESS'):
    fail('pas de bus D-Bus de session : lancer sous dbus-run-session')
if not os.environ.get('DISPLAY'):
    fail('pas d\'écran X : lancer sous xvfb-run -a')

events = []  # (type, source role, source name, any_data) in order of arrival


def on_event(event):
    try:
        role = event.source.getRoleName()
        name = event.source.name
    except Exception:  # the object went away before we asked
        role, name = '?', '?'
    data = event.any_data if isinstance(event.any_data, str) else ''
    events.append((event.type, role, name, data))


def pump(until, seconds=TIMEOUT):
    """Runs the main loop (which delivers events) until `until()` is true."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        result = until()
        if result:
            return result
        time.sleep(0.02)
    return None


def children(node):
    # A window that is going away may still be counted by its parent while
    # its own place already answers None: such children are left out.
    try:
        found = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []
    return [child for child in found if child is not None]


def name_of(node):
    try:
        return node.name or ''
    except Exception:  # the object went away while we asked
        return ''


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1)


def texts_of(node):
    """Every text a screen reader can get from one object."""
    found = []
    try:
        found += [node.name or '', node.description or '']
    except Exception:
        return found
    try:
        text = node.queryText()
        found.append(text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    except Exception:
        pass
    return found


def find(root, role, name=None, predicate=None):
    for node in walk(root):
        try:
            if node.getRoleName() == role and (name is None or node.name == name) and \
                    (predicate is None or predicate(node)):
                return node
        except Exception:
            continue
    return None


def press(node, wanted=('Press', 'press', 'click')):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(names):
        if n in wanted:
            action.doAction(i)
            return
    fail(f'« {node.name} » n\'a pas d\'action pour être pressé (actions : {names})')


def inserted_since(start, predicate):
    """The text inserted into a label since event number `start` that satisfies `predicate`."""
    for kind, role, name, data in events[start:]:
        if kind.startswith('object:text-changed:insert') and predicate(data):
            return data
    return None


def bubble_says(start, sentence):
    said = pump(lambda: inserted_since(start, lambda data: data == sentence))
    if said is None:
        heard = [e[3] for e in events[start:] if e[0].startswith('object:text-changed:insert')]
        fail(f'l\'employé n\'annonce pas « {sentence} » (annonces reçues : {heard})')


def no_leak(app, wording, when):
    for node in walk(app):
        for text in texts_of(node):
            if wording in text:
                fail(f'{when} : « {text} » ({node.getRoleName()}) donne la réponse « {wording} »')
    focused_cells = [e for e in events if 'focused' in e[0] or e[0].startswith('focus')]
    for kind, role, name, data in focused_cells:
        if 'cell' in role or wording in (name or ''):
            fail(f'{when} : un événement de focus ({kind}) sur « {name} » ({role})')


def main():
    home = tempfile.mkdtemp(prefix='pecunette-atspi-')
    env = dict(os.environ)
    env.update({
        'HOME': home,
        'XDG_CONFIG_HOME': os.path.join(home, 'config'),
        'XDG_DATA_HOME': os.path.join(home, 'data'),
        'XDG_CACHE_HOME': os.path.join(home, 'cache'),
        'QT_QPA_PLATFORM': 'xcb',
        'QT_LINUX_ACCESSIBILITY_ALWAYS_ON': '1',
        'QT_ACCESSIBILITY': '1',
        'QT_MEDIA_BACKEND': 'gstreamer',
        'LC_ALL': 'C.UTF-8',
    })
    registry = pyatspi.Registry
    try:
        registry.getDesktop(0).childCount
    except Exception as error:
        fail(f'le bus d\'accessibilité (at-spi2-core) ne répond pas : {error}')
    registry.registerEventListener(on_event, 'object:text-changed:insert', 'object:state-changed:focused',
                                   'object:state-changed:showing',
                                   'object:property-change:accessible-name', 'focus:')
    program = subprocess.Popen([BINARY], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        play(program, env)
    finally:
        program.terminate()
        try:
            output, _ = program.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            output, _ = program.communicate()
        if program.returncode not in (0, -15):
            print(output.decode(errors='replace'), file=sys.stderr)
        shutil.rmtree(home, ignore_errors=True)


def play(program, env):
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        if program.poll() is not None:
            fail(f'le programme s\'est arrêté (code {program.returncode}) : '
                 + program.stdout.read().decode(errors='replace'))
        for app in children(desktop):
            try:
                if name_of(app).lower() == 'pecunette' and app.childCount > 0:
                    return app
            except Exception:
                continue
        return None

    app = pump(application)
    if app is None:
        fail('le programme n\'apparaît pas sur le bus d\'accessibilité (le pont AT-SPI de Qt ne s\'est pas lancé)')
    main = pump(lambda: find(app, 'frame', predicate=lambda n: n.name.startswith('Pecunette')))
    if main is None:
        fail('pas de fenêtre « Pecunette » dans l\'arbre accessible')

    # Every control has a name and a role; the pictures are named.
    for node in walk(main):
        role = node.getRoleName()
        if role in ('push button', 'image', 'menu item', 'menu', 'menu bar', 'popup menu', 'status bar') and \
                not node.name:
            fail(f'un objet « {role} » sans nom')
    for picture in ('Pecunette, le logo', 'Chèque à remplir', 'L\'employé de banque'):
        if find(main, 'image', picture) is None:
            fail(f'pas d\'image nommée « {picture} »')

    # The history window, open: its rows are read below while the cheque runs.
    menu = find(main, 'menu item', 'Progression de l\'élève')
    if menu is None:
        fail('pas de commande « Progression de l\'élève »')
    press(menu)

    def history_window():
        return next((w for w in children(app) if name_of(w).startswith('Progression')), None)

    history = pump(history_window)
    if history is None:
        fail('la fenêtre de progression ne s\'ouvre pas')
    if history.getRoleName() != 'frame':
        fail(f'la fenêtre de progression a le rôle « {history.getRoleName()} »')

    # A new cheque: the clerk says its amount.
    start = len(events)
    press(find(main, 'push button', 'Nouveau'))
    asked = pump(lambda: inserted_since(start, lambda data: data.startswith('Fais un chèque de')))
    if asked is None:
        fail('le nouveau chèque n\'annonce pas son montant')
    amount = re.search(r'\d+', asked)
    if amount is None:
        fail(f'pas de montant dans « {asked} »')
    wording = subprocess.run([BINARY, '--wording', amount.group(0)], env=env, capture_output=True, text=True,
                             check=True).stdout.strip()
    print(f'chèque de {amount.group(0)} : « {wording} »')
    events.clear()
    if find(history, 'table cell', predicate=lambda n: n.name.startswith('Début de l\'exercice')) is None:
        fail('la ligne « Début de l\'exercice » n\'est pas lisible dans l\'historique')
    no_leak(app, wording, 'au début du chèque, l\'historique ouvert')
    # Put away, the history is no longer there to be read.
    press(find(history, 'push button', 'Quitter'))
    if pump(lambda: history_window() is None, 5) is None:
        fail('la fenêtre de progression cachée reste dans l\'arbre accessible')
    no_leak(app, wording, 'au début du chèque')

    line = find(main, 'label', 'Montant en lettres')
    if line is None:
        fail('la ligne du montant n\'a pas de nom')

    def block(caption):
        found = find(main, 'push button', caption, lambda n: n.getState().contains(pyatspi.STATE_SHOWING))
        if found is None:
            fail(f'pas de bloc « {caption} »')
        return found

    # A wrong block first, judged as a drop.
    start = len(events)
    press(block('milliard'))
    bubble_says(start, 'Incorrect!')
    bubble_says(start, 'Essaie encore!')
    no_leak(app, wording, 'après une erreur')

    words = re.split(r'[ -]', wording)
    for i, word in enumerate(words):
        start = len(events)
        press(block(word))
        bubble_says(start, 'C\'est exact!')
        written = line.queryText().getText(0, -1)
        if not written.rstrip('-').endswith(word):
            fail(f'la ligne du montant dit « {written} » après « {word} »')
        if i + 1 < len(words):
            bubble_says(start, 'Continue!')
            no_leak(app, wording, f'après « {word} »')
    bubble_says(start, 'Tu as fait une erreur.')
    # Orca reads a notification when it shows, not a label's text change: the
    # bubble is one, shown again at each sentence.
    shown = [e for e in events if e[0].startswith('object:state-changed:showing') and e[1] == 'notification']
    sentences = [e for e in events if e[0].startswith('object:text-changed:insert') and e[1] == 'notification']
    if not sentences or len(shown) < len(sentences):
        fail(f'la bulle n\'est pas montrée à chaque phrase ({len(shown)} fois pour {len(sentences)} phrases)')
    written = line.queryText().getText(0, -1)
    if written != wording:
        fail(f'la ligne du montant dit « {written} », pas « {wording} »')
    print('chèque joué par AT-SPI seul : ' + ' / '.join(e[3] for e in events if 'insert' in e[0]))


if __name__ == '__main__':
    main()
