#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file of the program, its build files, scripts, pictures and help
pages say their licence in their first lines, so that a file copied out of the
project still carries it. Prints the files that don't and fails."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1])
CODE = {'.cpp', '.h', '.cmake', '.sh', '.py'}
ART = {'.svg', '.html', '.css'}
missing = []
for path in sorted(root.rglob('*')):
    rel = path.relative_to(root)
    if not path.is_file() or rel.parts[0] in ('build', '.git') or rel.parts[0].startswith('build'):
        continue
    wanted = None
    if path.suffix in CODE or path.name == 'CMakeLists.txt' or rel.as_posix() == '.ci/run':
        wanted = 'GPL-3.0-or-later'
    elif path.suffix in ART and rel.parts[0] == 'assets':
        wanted = 'CC-BY-SA-4.0'
    if wanted is None:
        continue
    head = path.read_text(encoding='utf-8', errors='replace').split('\n')[:4]
    if not any('SPDX-License-Identifier: ' + wanted in line for line in head):
        missing.append(f'{rel}: no "SPDX-License-Identifier: {wanted}" line at the top')
print('\n'.join(missing))
sys.exit(1 if missing else 0)
