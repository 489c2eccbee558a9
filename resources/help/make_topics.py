#!/usr/bin/env python3
"""Writes the topic documents of the rasqed32 help package (topics/*.htm) from the texts below,
each with the same head and foot. The documents are committed; run this after changing a text."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "topics")

HEAD = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>{title} - ZIVERIVE32 Help</title>
<link rel="stylesheet" href="style.css"></head><body>
<p class="nav">ZIVERIVE32 Help &middot; <a href="welcome.htm">Contents</a></p>
<h1>{title}</h1>
"""
FOOT = """<p class="nav">See also: {see}</p>
</body></html>
"""

PAGES = {}


def page(name, title, see, body):
    PAGES[name] = (title, see, body)


page("welcome", "Welcome to ZIVERIVE32", "kinds opening explorer", """
<p>ZIVERIVE32 (the program <code>rasqed32</code>) is the Corvane resource editor. It opens the
game's resource files &mdash; <code>DESCENT2.HAM</code>, the V-HAM file of a mission and the HXM
files of its levels, bare or inside a HOG archive &mdash; and shows every block and element in
them: robots, weapons, polygon models, sounds, textures and the rest. With it you build the custom
robots and weapons of your mission.</p>
<h2>A mission builder's usual way</h2>
<ol>
<li>Create a new HXM file from a template (<em>File / New</em>) next to your level, or open the
level's HXM or the mission's HOG archive (<em>File / Open</em>).</li>
<li>Import a robot of the game (<em>Element / Add / ...importing from DESCENT2.HAM</em>) or add
one you extracted earlier, then <em>Assign</em> it the number of the game robot it replaces.</li>
<li>Change its fields in the field editor (<kbd>F11</kbd>): shields, speed, weapons, sounds.</li>
<li>Give it a new body: hand its polygon model to TRELLON32, change it there, and let the editor
write it back.</li>
<li>Put the HXM (named like the level) into the mission's HOG and play.</li>
</ol>
<p class="note">Always work on copies. Changing <code>DESCENT2.HAM</code> itself changes the game
for every mission and breaks multiplayer games with players who did not change theirs.</p>
<h2>Finding your way</h2>
<p>The explorer window shows a tree of the open files and their blocks at the left and the
elements of the selected block at the right. Every command is in the menus, on the toolbar and,
for the selected element, on the right mouse button. This help opens with a click on the
assistant or <kbd>F1</kbd>.</p>
""")

page("kinds", "The game's resource files", "hxm opening templates", """
<p>Descent 2 keeps the description of everything that moves, shoots or is drawn in resource
files. The editor reads three kinds, each made of <em>blocks</em> (lists of elements of one kind)
as the file <code>ham.fmt</code> in the editor's data folder describes them.</p>
<table>
<tr><th>file</th><th>what it is</th><th>blocks</th></tr>
<tr><td><code>DESCENT2.HAM</code> (HAM)</td><td>the game's main resource file: every texture,
sound, animation, robot, weapon, power-up, polygon model, the player's ship, cockpits and the
reactor</td><td>24</td></tr>
<tr><td>V-HAM (<code>.HAM</code> in a mission)</td><td>extra weapons, robots, joints, polygon
models and object bitmaps a mission <em>adds</em> after the game's own; the game numbers them on
from its last ones (weapons from 62, robots from 66, models from 166)</td><td>9</td></tr>
<tr><td>HXM (<code>.HXM</code>, one per level)</td><td>robots, joints, polygon models and object
bitmaps that <em>replace</em> the game's own in one level; every element carries the number it
replaces</td><td>5</td></tr>
<tr><td>HOG archive (<code>.HOG</code>)</td><td>the mission's container: levels, HXM and V-HAM
files, texts, sounds. The editor opens resource files inside it directly</td><td>&ndash;</td></tr>
</table>
<h2>Blocks and elements</h2>
<p>An element is one record of a block: one robot type, one weapon, one polygon model. Elements
extracted to files get the block's extension, for example <code>.ROB</code> for a robot,
<code>.WEA</code> for a weapon and <code>.POL</code> for a polygon model; such <em>element
files</em> are kept in your HMEL directory (see <a href="options.htm">Options</a>). A polygon
model's element file is a complete POL file that TRELLON32 and the model preview open.</p>
<h2>Numbers</h2>
<p>The element list shows each element's game number: the number the game and the level editor
use. In a V-HAM that is the first free number of the game plus the element's place; in an HXM it
is the number the element replaces, which you set with <a href="assign.htm">Assign</a>.</p>
""")

page("hxm", "HXM files", "assign import kinds", """
<p>An HXM file changes the game's robots for one level. The game loads it when the level starts,
if a file of the level's name with the extension HXM lies in the mission's HOG archive (for the
level <code>LEVEL01.RL2</code> that is <code>LEVEL01.HXM</code>).</p>
<p>Every element of an HXM replaces an element of the game with the same kind: a robot record
replaces a robot type, a model replaces a polygon model. The number it replaces is shown in the
list and changed with <a href="assign.htm">Assign</a>. Under the file, the tree shows three
analysis nodes:</p>
<ul>
<li><b>Replaced robots</b> &mdash; the robots the file changes, with the model each one uses;</li>
<li><b>Other models</b> &mdash; models no replaced robot uses (often a mistake);</li>
<li><b>Errors</b> &mdash; what the editor found wrong while reading the file, for example two
elements that replace the same number.</li>
</ul>
<p class="note">A robot that gets a new model needs the model in the same HXM, replacing the
model number the robot's <code>model_num</code> field names.</p>
""")

page("opening", "Opening files and archives", "explorer kinds templates", """
<p><em>File / Open</em> (<kbd>Ctrl+O</kbd>) starts the assistant:</p>
<ol>
<li>Choose whether the file is a bare HAM/HXM file or lies <em>embedded in a HOG archive</em>.</li>
<li>Pick the drive, folder and file. The list shows only files of the chosen kind; the
assistant starts in the game's <code>MISSIONS</code> folder.</li>
<li><em>Finish</em> reads the file. A HOG archive enters every HAM and HXM file inside it; the
tree then shows the archive with its resource files under it.</li>
</ol>
<p><em>File / Open DESCENT2.HAM</em> opens the game's main resource file of the current
installation (chosen in the installation manager VERLOT32).</p>
<p>A file the editor cannot read (an unknown signature, a truncated file) is refused with a
message and what was open before stays open.</p>
<h2>Files given to the program</h2>
<p>A resource file named on the command line opens at start.</p>
""")

page("explorer", "The explorer: tree and lists", "elements fields preview", """
<p>The main window is an explorer:</p>
<ul>
<li><b>The tree</b> at the left shows the open archive, its resource files and each file's
blocks. Click a block to list its elements; click a file to list its blocks.</li>
<li><b>The list</b> at the right shows the elements with their game numbers, names, offsets and
sizes. <em>View</em> switches between large icons, small icons, list and details (the toolbar's
four view buttons do the same).</li>
<li><b>The preview strip</b> under the list shows the selected element's main fields and, for a
polygon model or a robot, the model turning in the embedded preview.</li>
<li><b>The status bar</b> tells what the editor is doing and what the selected command does.</li>
</ul>
<h2>Keyboard</h2>
<table>
<tr><th>key</th><th>does</th></tr>
<tr><td><kbd>F3</kbd></td><td>details of the selection</td></tr>
<tr><td><kbd>F11</kbd></td><td>edit the element's fields</td></tr>
<tr><td><kbd>F4</kbd></td><td>extract the element</td></tr>
<tr><td><kbd>F2</kbd> / <kbd>Shift+F2</kbd> / <kbd>Ctrl+F2</kbd></td><td>add after the last,
insert before the current, replace the current element</td></tr>
<tr><td><kbd>F8</kbd></td><td>delete the element</td></tr>
<tr><td><kbd>F9</kbd></td><td>assign the number an HXM element replaces</td></tr>
<tr><td><kbd>F5</kbd></td><td>read the file again</td></tr>
</table>
<p>The right mouse button on an element opens the same commands as a menu. A double click on
a file or block in the list opens it; the toolbar's <em>One level up</em> button goes back.</p>
""")

page("elements", "Working with elements", "extract add replace delete assign import", """
<p>Every change to a resource file is made on whole elements and written to the file at once,
also inside a HOG archive (the archive's entry sizes are kept right). The counts of the blocks
and the numbering of the following elements follow automatically.</p>
<table>
<tr><th>command</th><th>key</th><th>what it does</th></tr>
<tr><td><a href="extract.htm">Extract</a></td><td>F4</td><td>writes the element to an element
file</td></tr>
<tr><td><a href="add.htm">Add / Insert</a></td><td>F2, Shift+F2</td><td>puts an element file into
the block</td></tr>
<tr><td><a href="replace.htm">Replace</a></td><td>Ctrl+F2</td><td>overwrites the element with an
element file</td></tr>
<tr><td><a href="delete.htm">Delete</a></td><td>F8</td><td>removes the element</td></tr>
<tr><td><a href="assign.htm">Assign</a></td><td>F9</td><td>sets the number an HXM element
replaces</td></tr>
<tr><td><a href="import.htm">Import</a></td><td>&ndash;</td><td>copies an element of
<code>DESCENT2.HAM</code></td></tr>
<tr><td><a href="fields.htm">Edit</a></td><td>F11</td><td>changes the element's fields</td></tr>
</table>
<p class="note">There is no undo. Keep a copy of the file (or the whole HOG) before larger
changes.</p>
""")

page("extract", "Extracting an element", "add elements", """
<p><em>Element / Extract</em> (<kbd>F4</kbd>) writes the selected element to an element file in
your HMEL directory. Enter a name of up to eight letters; the extension is the block's
(<code>.ROB</code>, <code>.WEA</code>, <code>.POL</code>, ...).</p>
<p>A polygon model is written as a complete POL file (header and model data), which TRELLON32,
the model preview and other model tools open. A robot is written with its record only: extract
its model and joints separately if you want to move the whole robot to another file.</p>
""")

page("add", "Adding and inserting elements", "extract replace import", """
<p><em>Element / Add / ...after the last element</em> (<kbd>F2</kbd>) appends an element file to
the selected block; <em>...insert before current element</em> (<kbd>Shift+F2</kbd>) puts it in
front of the selected element. Pick the file in the page's list; the list shows only element
files of the block's kind from your HMEL directory (<em>Directory</em> picks another folder).</p>
<p>Adding a POL file to the polygon models writes its header and its model data; the model
numbers after it move up by one.</p>
<p class="note">Inserting into the game's own numbering (a HAM) moves every later number, which
breaks levels that use them. In an HXM the order does not matter: the assigned numbers do.</p>
""")

page("replace", "Replacing an element", "add extract", """
<p><em>Element / Add / ...replacing the current element</em> (<kbd>Ctrl+F2</kbd>) overwrites the
selected element with an element file of the same kind. The element keeps its place and number;
in an HXM it also keeps the number it replaces.</p>
<p>This is the way back for a model changed outside the editor: extract it, change the POL file,
replace the element with it.</p>
""")

page("delete", "Deleting an element", "elements options", """
<p><em>Element / Delete</em> (<kbd>F8</kbd>) removes the selected element; the following
elements move down by one. Unless switched off in the <a href="options.htm">Options</a>
("Ask for confirmation before deleting an element"), a page asks first.</p>
<p class="note">A deleted polygon model also takes its model data with it. Robots that used a
later model number now point to another model: check the Replaced robots node of an HXM
after deleting models.</p>
""")

page("assign", "Assigning the replaced number", "hxm import", """
<p>In an HXM every element replaces a game element. <em>Element / Assign</em> (<kbd>F9</kbd>)
shows the game's elements of the block's kind with their names and pictures. Select the one to
replace (or type its number under <em>DirectEnter</em>) and press <em>OK</em>. The old and the
new choice are shown side by side with their pictures.</p>
<p>For a new robot you usually assign both the robot type and its polygon model, and set the
robot's <code>model_num</code> field to the model's assigned number in the field editor.</p>
""")

page("import", "Importing from DESCENT2.HAM", "assign add", """
<p><em>Element / Add / ...importing from DESCENT2.HAM</em> copies an element of the game's main
resource file into the selected block of your file: choose it in the list of the game's elements
of that kind. This is the quickest start for a custom robot: import the game robot closest to
what you want, then change its fields.</p>
<p>The game's <code>DESCENT2.HAM</code> must lie in the current installation's folder.</p>
""")

page("fields", "The field editor", "explorer options", """
<p><em>Element / Edit</em> (<kbd>F11</kbd>) opens the field
editor: a grid of every field of the element with its value, as <code>ham.lst</code> in the data
folder describes the record.</p>
<ul>
<li>Type a new value in the value cell. Numbers are checked against their type's range;
fixed-point values (speeds, strengths) are entered as decimals such as <code>1.500</code>.</li>
<li>A field that names a list item &mdash; a sound, a weapon, a texture &mdash; opens the value
chooser with the names of the list; pick one instead of typing a number.</li>
<li>Nested records (a robot's per-difficulty values, a gun's position) are branches; the
Options set how many levels are open by default.</li>
<li>Changes are written back when the editor closes; the Options decide whether it asks
first.</li>
</ul>
<p class="note">In <code>DESCENT2.HAM</code> the player's ship and the weapons are protected
while the multiplayer protection is on: changing them would make your game differ from other
players'.</p>
""")

page("preview", "The model preview", "models options", """
<p>When a polygon model or a robot is selected, the preview strip shows its model turning in the
embedded preview (QUIB). Its two buttons switch the preview on and off and spin the model; the
<em>Preview</em> menu sets how it draws:</p>
<table>
<tr><th>setting</th><th>what it changes</th></tr>
<tr><td>Cull-Face</td><td>hides the back sides of polygons</td></tr>
<tr><td>Textured</td><td>draws the game's textures instead of flat colours</td></tr>
<tr><td>Line/Poly</td><td>wire frame or filled polygons</td></tr>
<tr><td>Size2Poly</td><td>scales the model to fill the view</td></tr>
<tr><td>Background, Texture-set</td><td>the colour behind the model and the texture set it is
drawn with</td></tr>
</table>
<p>The same settings are on the QUIB Settings tab of the <a href="options.htm">Options</a>.
<em>Extras / View current polygon-model in Quib</em> opens the model in a preview window of its
own.</p>
""")

page("models", "Editing models in TRELLON32 and GLIMRA32", "preview extract replace", """
<p>The resource editor does not change the shape of a model itself. It hands the selected
polygon model to the suite's other tools:</p>
<ul>
<li><em>Extras / Open current polygon-model in TRELLON32</em> opens it in the polygon-model
editor: move points, change polygons, set the sub-models' positions.</li>
<li><em>Extras / Open current polygon-model in GLIMRA32</em> opens it in the texturing viewer:
see and change which texture each polygon shows.</li>
</ul>
<p>The model is written to a work file for the tool, and the editor waits until the tool ends.
When the model was changed there, the editor asks whether to apply the changes and writes the
model back into the resource file, inside a HOG too.</p>
<p>Both tools are found automatically when they are installed; the Tools tab of the
<a href="options.htm">Options</a> shows which versions were found.</p>
""")

page("templates", "New files and templates", "kinds options opening", """
<p>A new resource file is always a copy of a <em>template</em>. <em>File / New</em>
(<kbd>Ctrl+N</kbd>) lists the templates of your template directory:</p>
<ul>
<li><b>Empty HXM file</b> &mdash; the start of a level's robot replacements;</li>
<li><b>Empty V-HAM file</b> &mdash; the start of a mission's additional robots and weapons.</li>
</ul>
<p>Choose one, then enter the new file's name (up to eight letters, no dots or blanks) and its
folder. The file gets the template's extension (HXM or HAM) and opens at once; add or import
elements into it.</p>
<h2>Your own templates</h2>
<p><em>File / Save as template</em> keeps the open file as a template: enter a description (no
commas) and a file name. The next <em>File / New</em> lists it. A file inside a HOG archive is
saved on its own, without the rest of the archive.</p>
<p>The templates lie in the template directory set on first start and in the
<a href="options.htm">Options</a>; it holds <code>template.ini</code> (the list) and the
<code>.LIB</code> files.</p>
""")

page("options", "Options and configuration", "templates preview fields", """
<p><em>Extras / Options / Configuration</em> opens the settings. They are read each time the
window opens and written when you press <em>OK</em>.</p>
<table>
<tr><th>tab</th><th>settings</th></tr>
<tr><td>General</td><td>whether the welcome assistant and this help's assistant show at start;
whether deleting asks first</td></tr>
<tr><td>Editor</td><td>whether the field editor asks before writing changes, shows its branches
opening and closing, and how many levels of branches are open at first</td></tr>
<tr><td>QUIB Settings</td><td>how the model preview draws (see <a href="preview.htm">The model
preview</a>); sent to the running preview on OK</td></tr>
<tr><td>Security</td><td>shows the state of the multiplayer protection of
<code>DESCENT2.HAM</code>; it is set when the program is started, not here</td></tr>
<tr><td>Directories</td><td>the HMEL directory (your element files) and the template
directory</td></tr>
<tr><td>Tools</td><td>the paths of the outside programs Quib, Vornel and Tarvik, and the suite
tools that were found</td></tr>
</table>
<p>On the first start the editor asks for the two directories itself and copies the shipped
templates into the template directory.</p>
""")

page("pathling", "Using this help", "welcome", """
<p>The little figure near the corner of the screen is Pathling, the help assistant.</p>
<ul>
<li>A left click on it, or <kbd>F1</kbd> while it is active, shows and hides this index.</li>
<li>The right mouse button (or the menu key) opens its menu: sounds on or off, always on top,
the Internet version of the help and two information boxes.</li>
<li>In the index, <em>View</em> (or a double click, or <kbd>Enter</kbd>) opens the selected
topic, <em>Branch</em> opens or closes its sub-topics, <em>Hide</em> hides the index.</li>
<li><em>Bookmarks</em> keeps up to ten topics: <em>Add Bookmark</em> adds the selected topic,
the numbered items open a bookmarked one, <em>Delete Bookmark</em> removes the selected topic's
bookmark.</li>
</ul>
<p>Closed with its close box, the assistant comes back with <em>Help / Pathling Help</em>.
Whether it shows at start is set in the <a href="options.htm">Options</a>.</p>
""")


def link_list(see):
    names = {n: t for n, (t, _, _) in PAGES.items()}
    return ", ".join('<a href="%s.htm">%s</a>' % (n, names[n]) for n in see.split())


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, (title, see, body) in PAGES.items():
        with open(os.path.join(HERE, name + ".htm"), "w", encoding="utf-8") as f:
            f.write(HEAD.format(title=title) + body.strip() + "\n" + FOOT.format(see=link_list(see)))


if __name__ == "__main__":
    main()
