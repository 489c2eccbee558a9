; The topic index of the ZIVERIVE32 (rasqed32) help package, read by the help assistant Pathling.
; [Index]: one topic a line: level, title, document (relative to this folder). A title cannot
; hold a comma. Headings without a document of their own leave the third field empty.
[Version]
PLXVersion=1
Author=The Corvane team
eMail=help@corvane.example.org
INetVersion=https://corvane.example.org/rasqed32/help/

[Index]
0, Welcome to ZIVERIVE32, topics/welcome.htm
0, Getting started
1, The game's resource files, topics/kinds.htm
2, HAM and V-HAM files, topics/kinds.htm
2, HXM files, topics/hxm.htm
2, HOG archives, topics/kinds.htm
1, Opening files and archives, topics/opening.htm
1, The explorer: tree and lists, topics/explorer.htm
0, Working with elements, topics/elements.htm
1, Extracting an element, topics/extract.htm
1, Adding and inserting elements, topics/add.htm
1, Replacing an element, topics/replace.htm
1, Deleting an element, topics/delete.htm
1, Assigning the replaced number, topics/assign.htm
1, Importing from DESCENT2.HAM, topics/import.htm
1, The field editor, topics/fields.htm
0, Polygon models
1, The model preview, topics/preview.htm
1, Editing models in TRELLON32 and GLIMRA32, topics/models.htm
0, New files and templates, topics/templates.htm
0, Options and configuration, topics/options.htm
0, Using this help, topics/pathling.htm
