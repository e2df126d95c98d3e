# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the guides name only what exists: every repository path and every
CMake or CTest name they write in backticks or in their command blocks, every
harness name down to its member (a module's function, class or value, a class's
method or attribute), every file of the source folders in the guide's file
tables, the files a fact table says read each fact, every link into the
repository and its anchor, and the README's list of test labels against what
`ctest --print-labels` prints. The repository's files are those of the work
tree that git does not ignore, added or not.

Usage: checkguides.py names SOURCE BUILD CTEST   (paths, names and file tables)
       checkguides.py labels SOURCE BUILD CTEST  (the README's label list)
Each prints what it found wrong and exits 1, or exits 0."""

import ast
import fnmatch
import json
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

GUIDES = ("README.md", "CONTRIBUTING.md", "docs/ARCHITECTURE.md")
LABELLED_GUIDE = "README.md"
LABEL_SECTION = "Tests"
# A name written for any test or file of its kind, as in `e2e/test_NAME.py`.
PLACEHOLDER = re.compile(r"(?<![A-Za-z])(?:NAME|N)(?![A-Za-z])")
# What may close or open a word in a command or a sentence without being part of it.
WORD_EDGES = ",;:.()[]{}<>\"'"
# The words of a command line: split on blanks, assignments, quotes and alternatives.
WORD_SPLIT = re.compile(r"[\s=\"'|]+")
FENCE = re.compile(r"^```.*?^```", re.S | re.M)
INLINE_CODE = re.compile(r"`([^`\n]+)`")
LABEL_ARGUMENT = re.compile(r"(?:^|\s)-(?:L|LE)\s+'?([\w|]+)'?")
TEST_ARGUMENT = re.compile(r"(?:^|\s)-(?:R|E)\s+'\^?(\w+)\$?'")
README_LABEL_LINE = re.compile(r"^ctest -L (\S+)", re.M)
CACHE_ENTRY = re.compile(r"^([A-Za-z_][\w-]*):\w+=", re.M)
DEFINITION = re.compile(r"^-D([A-Za-z_]\w*)(?:=.*)?$")
CMAKE_FUNCTION = re.compile(r"^\s*(?:function|macro)\(\s*(\w+)", re.M | re.I)
CMAKE_LITERAL_TEST = re.compile(r"add_test\(\s*NAME\s+([\w-]+)\s")
CMAKE_LABELS = re.compile(r"\bLABELS\s+\"?([\w;]+)")
# A link into the repository: [text](path#anchor), [text](#anchor).
LOCAL_LINK = re.compile(r"\]\((?!https?:)([^)#\s]*)(?:#([^)\s]+))?\)")
HEADING = re.compile(r"^#+ (.+)$", re.M)
SNAKE_NAME = re.compile(r"^[a-z][a-z0-9]*(?:_[a-z0-9]+)+$")
# The project's own variables, of CMake and of the environment its tests and scripts read.
PROJECT_VARIABLE = re.compile(r"^AEROLUME_[A-Z0-9_]+$")
IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*\b")
SOURCE_SUFFIXES = (".cmake", ".txt", ".in", ".py", ".sh", ".cpp", ".h", ".c")
HARNESS = "harness"
# A dotted Python name, as in `harness.game.Game.start_level` or `Game.start_level()`.
DOTTED_NAME = re.compile(r"^([A-Za-z_]\w*(?:\.[A-Za-z_]\w*)+)(?:\(.*)?$")
# Among a class's members: it also has those of a base class from outside the
# harness, which the check does not know.
ANY_MEMBER = "*"
MEMBER = re.compile(r"^([A-Z]\w*)\.(\w+)$")
# A fact table: its rows name a fact, the files that hold it, the names it has
# in the code, and the files that read it.
FACT_HOME_COLUMN = "home"
FACT_NAMES_COLUMN = "its names in the code"
FACT_READERS_COLUMN = "read by"
# Every file of these folders that names a fact must be among the fact's readers.
FACT_READER_FOLDERS = ("src/",)
CODE_FILE = re.compile(r"^[\w./-]+\.(?:cpp|h|c|cmake|txt|sh|py)$")
# A comment, or a string literal, which may hold what looks like one.
CPP_COMMENT = re.compile(r"\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*.*?\*/", re.S)
HASH_COMMENT = re.compile(r"\"(?:\\.|[^\"\\])*\"|(?:^|(?<=\s))#[^\n]*", re.M)


@dataclass
class Facts:
    """What exists: the repository's files, and what the build registered."""

    files: set
    tests: set = field(default_factory=set)
    targets: set = field(default_factory=set)
    functions: set = field(default_factory=set)
    variables: set = field(default_factory=set)
    labels: set = field(default_factory=set)
    printed_labels: list = field(default_factory=list)
    # Each harness module's names: a class maps to the set of its members, any
    # other name to None. The package itself is the module "".
    harness: dict = field(default_factory=dict)
    source_words: set = field(default_factory=set)
    # The identifiers each source file names outside its comments.
    code_words: dict = field(default_factory=dict)

    def folders(self):
        found = set()
        for path in self.files:
            parts = path.split("/")[:-1]
            found.update("/".join(parts[:depth]) for depth in range(1, len(parts) + 1))
        return found

    def top_level(self):
        return {path.split("/")[0] for path in self.files}

    def names(self):
        return self.tests | self.targets | self.functions

    def name_prefixes(self):
        return {name.split("_")[0] for name in self.names() if "_" in name}


@dataclass
class Guide:
    path: str
    text: str

    def prose(self):
        return FENCE.sub("", self.text)

    def spans(self):
        return INLINE_CODE.findall(self.prose())

    def command_lines(self):
        return [line for block in FENCE.findall(self.text) for line in block.splitlines()[1:-1]]

    def section(self, title):
        match = re.search(r"^## %s\n(.*?)(?=^## |\Z)" % re.escape(title), self.text, re.S | re.M)
        return match.group(1) if match else ""


def words(text):
    return [word.strip(WORD_EDGES) for word in WORD_SPLIT.split(text) if word.strip(WORD_EDGES)]


def path_problem(word, facts):
    """Why a word that names a repository path names nothing there; None if it is no
    such path or the path exists."""
    if word.startswith("./"):
        word = word[2:]
    if "/" not in word or word.split("/")[0] not in facts.top_level():
        return None
    pattern = PLACEHOLDER.sub("*", word.rstrip("/"))
    if word.endswith("/"):
        found = pattern in facts.folders() or fnmatch.filter(facts.folders(), pattern)
    else:
        found = fnmatch.filter(facts.files | facts.folders(), pattern)
    return None if found else "no such file or folder in the repository: %s" % word


def name_problem(word, facts):
    """Why a CMake or CTest name (a snake_case word with one of the build's name
    prefixes, or a -D definition) names nothing the build knows; None otherwise."""
    definition = DEFINITION.match(word)
    if definition:
        variable = definition.group(1)
        return None if variable in facts.variables else "no such CMake cache variable: %s" % variable
    variable = word.partition("=")[0]
    if PROJECT_VARIABLE.match(variable):
        return None if variable in facts.source_words else "no source file names the variable %s" % variable
    if not SNAKE_NAME.match(word) or word.split("_")[0] not in facts.name_prefixes():
        return None
    return None if word in facts.names() else "no such CTest test, CMake target or function: %s" % word


def harness_problem(word, facts):
    """Why a harness name a guide writes (`harness.MODULE.NAME.MEMBER`, or a harness
    class's `Class.member`, which a file's name such as `Image.png` is not) names
    nothing there; None if it is no such name or exists."""
    dotted = DOTTED_NAME.match(word)
    if not dotted:
        return None
    parts = dotted.group(1).split(".")
    if parts[0] == HARNESS:
        return qualified_harness_problem(parts[1:], facts)
    member = MEMBER.match(dotted.group(1))
    if member and not any(os.path.basename(path) == dotted.group(1) for path in facts.files):
        cls, attribute = member.groups()
        owners = [names[cls] for names in facts.harness.values() if isinstance(names.get(cls), set)]
        if owners and not any(attribute in members or ANY_MEMBER in members for members in owners):
            return "no member %s in the harness's class %s" % (attribute, cls)
    return None


def qualified_harness_problem(parts, facts):
    """Follows harness.a.b... through the package's modules, then one of the module's
    names, then, for a class, one of its members."""
    module = ""
    while parts and ".".join(filter(None, (module, parts[0]))) in facts.harness:
        module, parts = ".".join(filter(None, (module, parts[0]))), parts[1:]
    where = ".".join(filter(None, (HARNESS, module)))
    if not parts:
        return None
    namespace = facts.harness.get(module, {})
    if parts[0] not in namespace:
        return "no module, class, function or value %s in %s" % (parts[0], where)
    members = namespace[parts[0]]
    if len(parts) == 1:
        return None
    if members is None:
        return "%s.%s is no class, so it has no member %s" % (where, parts[0], parts[1])
    if parts[1] not in members and ANY_MEMBER not in members:
        return "no member %s in the harness's class %s.%s" % (parts[1], where, parts[0])
    return None


def span_problems(guide, facts):
    problems = []
    for span in guide.spans():
        checks = [check(word, facts) for word in span.split() for check in (path_problem, name_problem)]
        checks += [harness_problem(word.strip(WORD_EDGES), facts) for word in span.split()]
        problems += ["%s: `%s`: %s" % (guide.path, span, problem) for problem in checks if problem]
    return problems


def command_problems(guide, facts):
    problems = []
    for line in guide.command_lines():
        found = [path_problem(word, facts) for word in words(line)]
        if "ctest " in line:
            for labels in LABEL_ARGUMENT.findall(line):
                found += ["no such test label: %s" % label for label in labels.split("|") if label not in facts.labels]
            found += ["no such CTest test: %s" % name for name in TEST_ARGUMENT.findall(line) if name not in facts.tests]
        problems += ["%s: command `%s`: %s" % (guide.path, line.strip(), problem) for problem in found if problem]
    return problems


def anchor(heading):
    """The anchor a Markdown renderer gives a heading, as GitHub makes them."""
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


def link_problems(guide, guides, facts):
    """Links must lead to a file of the repository, and anchors to a heading of the guide."""
    problems = []
    texts = {other.path: other.prose() for other in guides}
    for target, heading in LOCAL_LINK.findall(guide.prose()):
        path = os.path.normpath(os.path.join(os.path.dirname(guide.path), target)) if target else guide.path
        if target and path not in facts.files | facts.folders():
            problems.append("%s: link to %s, which is not in the repository" % (guide.path, path))
        elif heading and path in texts and heading not in map(anchor, HEADING.findall(texts[path])):
            problems.append("%s: link to %s#%s, which has no such heading" % (guide.path, path, heading))
    return problems


def tables(text):
    """Each table of a text: its header's cells, then its rows' cells."""
    found, rows = [], []
    for line in text.splitlines() + [""]:
        if line.lstrip().startswith("|"):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if not all(re.fullmatch(r":?-+:?", cell) for cell in cells):
                rows.append(cells)
        elif rows:
            found.append(rows)
            rows = []
    return found


def file_table_problems(guide, facts):
    """Rows of a folder/files table must name every file of their folder, and only those."""
    problems = []
    for row in (row for table in tables(guide.prose()) for row in table):
        folder = INLINE_CODE.fullmatch(row[0]) if len(row) > 1 else None
        if not folder or folder.group(1).rstrip("/") not in facts.folders() or not folder.group(1).startswith("src/"):
            continue
        name = folder.group(1).rstrip("/")
        listed = set(INLINE_CODE.findall(row[1]))
        present = {path[len(name) + 1:] for path in facts.files if os.path.dirname(path) == name}
        problems += ["%s: the row of `%s` leaves out %s" % (guide.path, name, missing)
                     for missing in sorted(present - listed)]
        problems += ["%s: the row of `%s` names %s, which is not there" % (guide.path, name, extra)
                     for extra in sorted(listed - present)]
    return problems


def cell_files(cell, facts):
    """The files a table cell names, each by its path or by the end of its path
    (one of the reader folders' first), and what is wrong with those it cannot tell."""
    paths, problems = [], []
    for span in INLINE_CODE.findall(cell):
        if not CODE_FILE.match(span):
            continue
        ending = sorted(path for path in facts.files if path.endswith("/" + span))
        in_readers = [path for path in ending if path.startswith(FACT_READER_FOLDERS)]
        matches = [span] if span in facts.files else in_readers or ending
        if len(matches) == 1:
            paths.append(matches[0])
        elif matches:
            problems.append("`%s` may be any of %s: write its path" % (span, ", ".join(matches)))
        else:
            problems.append("`%s` is no file of the repository" % span)
    return paths, problems


def fact_row_problems(homes, names, readers, facts):
    """The fact's names must be in each of its homes and readers, and in no other file
    of the reader folders."""
    home_paths, problems = cell_files(homes, facts)
    reader_paths, reader_problems = cell_files(readers, facts)
    problems += reader_problems
    names = {span for span in INLINE_CODE.findall(names) if IDENTIFIER.fullmatch(span)}
    if not names:
        return problems + ["gives none of the fact's names in the code"]
    listed = ", ".join("`%s`" % name for name in sorted(names))
    for path in home_paths + reader_paths:
        if not names & facts.code_words.get(path, set()):
            problems.append("%s names none of %s" % (path, listed))
    for path in sorted(facts.code_words):
        named = sorted(names & facts.code_words[path])
        if path.startswith(FACT_READER_FOLDERS) and named and path not in home_paths + reader_paths:
            problems.append("%s names `%s` and is not among the fact's readers" % (path, named[0]))
    return problems


def fact_table_problems(guide, facts):
    """In a table with a home, names and readers column, each fact's row."""
    problems = []
    for table in tables(guide.prose()):
        header = [cell.lower() for cell in table[0]]
        if not {FACT_HOME_COLUMN, FACT_NAMES_COLUMN, FACT_READERS_COLUMN} <= set(header):
            continue
        columns = [header.index(column) for column in (FACT_HOME_COLUMN, FACT_NAMES_COLUMN, FACT_READERS_COLUMN)]
        for row in table[1:]:
            if len(row) != len(header):
                problems.append("%s: the fact table's row \"%s\" has %d cells, its header %d"
                                % (guide.path, row[0], len(row), len(header)))
                continue
            problems += ["%s: fact \"%s\": %s" % (guide.path, row[0], problem)
                         for problem in fact_row_problems(*(row[column] for column in columns), facts)]
    return problems


def name_problems(guides, facts):
    problems = []
    for guide in guides:
        problems += (span_problems(guide, facts) + command_problems(guide, facts) + file_table_problems(guide, facts)
                     + fact_table_problems(guide, facts) + link_problems(guide, guides, facts))
    return problems


def label_problems(readme, facts):
    """The README's list of labels must be exactly what ctest prints, in its order."""
    listed = README_LABEL_LINE.findall(readme.section(LABEL_SECTION))
    if listed == facts.printed_labels:
        return []
    return ["%s lists the labels %s, ctest --print-labels prints %s" % (readme.path, listed, facts.printed_labels)]


def repository_files(source):
    """The work tree's files that git does not ignore, whether it tracks them yet
    or not, and not those deleted from it."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True)
    if listed.returncode == 0 and listed.stdout:
        return {path for path in listed.stdout.decode().split("\0")
                if path and os.path.lexists(os.path.join(source, path))}
    # Outside a checkout: everything but git's own folder and build folders.
    def kept(folder):
        top = os.path.relpath(folder, source).split(os.sep)[0]
        return top != ".git" and not top.startswith("build")
    return {os.path.relpath(os.path.join(folder, name), source)
            for folder, subfolders, names in os.walk(source) if kept(folder) for name in names}


def block_statements(body):
    """The statements of a block and of the if, for, try and with blocks within
    it, which bind names in the same namespace."""
    for statement in body:
        yield statement
        if isinstance(statement, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)):
            continue
        for block in ("body", "orelse", "finalbody"):
            yield from block_statements(getattr(statement, block, []))
        for handler in getattr(statement, "handlers", []):
            yield from block_statements(handler.body)


def bound_names(statement):
    """The names an assignment, a loop or a with statement binds."""
    targets = {ast.Assign: lambda: statement.targets, ast.AnnAssign: lambda: [statement.target],
               ast.AugAssign: lambda: [statement.target], ast.For: lambda: [statement.target],
               ast.With: lambda: [item.optional_vars for item in statement.items if item.optional_vars]}
    found = targets.get(type(statement), list)()
    return {node.id for target in found for node in ast.walk(target) if isinstance(node, ast.Name)}


def module_entries(module, tree, packages):
    """What each name of a module's namespace is: ("class", node), ("import",
    module, name) for a name taken from another harness module, or ("value",)."""
    package = module if module in packages else module.rpartition(".")[0]
    entries = {}
    for statement in block_statements(tree.body):
        if isinstance(statement, ast.ClassDef):
            entries[statement.name] = ("class", statement)
        elif isinstance(statement, (ast.FunctionDef, ast.AsyncFunctionDef)):
            entries[statement.name] = ("value",)
        elif isinstance(statement, ast.ImportFrom):
            origin = statement.module or ""
            if statement.level:
                base = package.split(".") if package else []
                base = base[:len(base) - statement.level + 1] if statement.level > 1 else base
                origin = ".".join(filter(None, base + [origin]))
            elif origin == HARNESS or origin.startswith(HARNESS + "."):
                origin = origin[len(HARNESS) + 1:]
            else:
                origin = None
            for alias in statement.names:
                entry = ("import", origin, alias.name) if origin is not None else ("value",)
                entries[alias.asname or alias.name] = entry
        elif isinstance(statement, ast.Import):
            entries.update({(alias.asname or alias.name).split(".")[0]: ("value",) for alias in statement.names})
        else:
            entries.update({name: ("value",) for name in bound_names(statement)})
    return entries


def class_members(node):
    """A class's methods, nested classes and attributes, set in its body or on
    self or cls in its methods."""
    members = set()
    for statement in block_statements(node.body):
        if isinstance(statement, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)):
            members.add(statement.name)
        members |= bound_names(statement)
    members |= {sub.attr for sub in ast.walk(node) if isinstance(sub, ast.Attribute) and isinstance(sub.ctx, ast.Store)
                and isinstance(sub.value, ast.Name) and sub.value.id in ("self", "cls")}
    return members


def harness_namespaces(source, files):
    """Each harness module's names, a class's with its members and those of its
    harness base classes; the package's own __init__ is the module ""."""
    trees, packages = {}, set()
    for path in sorted(files):
        if path.startswith(HARNESS + "/") and path.endswith(".py"):
            module = path[len(HARNESS) + 1:-3].replace("/", ".")
            if module == "__init__" or module.endswith(".__init__"):
                module = module[:-len("__init__")].rstrip(".")
                packages.add(module)
            with open(os.path.join(source, path)) as text:
                trees[module] = ast.parse(text.read(), path)
    entries = {module: module_entries(module, tree, packages) for module, tree in trees.items()}

    def resolve(module, name, seen=()):
        entry = entries.get(module, {}).get(name, ("value",))
        if (module, name) in seen or entry[0] == "value":
            return None
        if entry[0] == "import":
            if entry[1] in entries and entry[2] in entries[entry[1]]:
                return resolve(entry[1], entry[2], seen + ((module, name),))
            # A harness module taken as a name, or a name its module lacks: its members are not known.
            return {ANY_MEMBER} if ".".join(filter(None, entry[1:])) in entries or entry[1] in entries else None
        members = class_members(entry[1])
        for base in entry[1].bases:
            inherited = resolve(module, base.id, seen + ((module, name),)) if isinstance(base, ast.Name) else None
            members |= inherited if inherited is not None else {ANY_MEMBER}
        return members

    return {module: {name: resolve(module, name) for name in names} for module, names in entries.items()}


def without_comments(path, text):
    """A source file's text with its comments blanked, string literals kept."""
    comment = CPP_COMMENT if path.endswith((".cpp", ".h", ".c")) else HASH_COMMENT
    return comment.sub(lambda found: found.group(0) if found.group(0)[0] in "\"'" else " ", text)


def ctest(ctest_command, build, *args):
    return subprocess.run([ctest_command, "--test-dir", build] + list(args), capture_output=True, text=True,
                          check=True).stdout


def gather(source, build, ctest_command):
    files = repository_files(source)
    cmake_texts, source_words, code_words = [], set(), {}
    for path in files:
        if path.endswith(SOURCE_SUFFIXES) or os.path.dirname(path) == "scripts":
            with open(os.path.join(source, path), errors="replace") as text:
                content = text.read()
            source_words.update(IDENTIFIER.findall(content))
            code_words[path] = set(IDENTIFIER.findall(without_comments(path, content)))
            if path.endswith((".cmake", "CMakeLists.txt", ".cmake.in")):
                cmake_texts.append(content)
    cmake_text = "\n".join(cmake_texts)
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        variables = set(CACHE_ENTRY.findall(cache.read()))
    with open(os.path.join(build, "aerolume-targets.txt")) as listed:
        targets = set(listed.read().split())
    registered = {test["name"] for test in json.loads(ctest(ctest_command, build, "--show-only=json-v1"))["tests"]}
    printed = [line.strip() for line in ctest(ctest_command, build, "--print-labels").split("All Labels:")[-1]
               .splitlines() if line.strip()]
    declared_labels = {label for labels in CMAKE_LABELS.findall(cmake_text) for label in labels.split(";")}
    return Facts(files=files, tests=registered | set(CMAKE_LITERAL_TEST.findall(cmake_text)), targets=targets,
                 functions=set(CMAKE_FUNCTION.findall(cmake_text)), variables=variables,
                 labels=set(printed) | declared_labels, printed_labels=printed,
                 harness=harness_namespaces(source, files), source_words=source_words, code_words=code_words)


def read_guides(source, paths=GUIDES):
    guides = []
    for path in paths:
        with open(os.path.join(source, path)) as guide:
            guides.append(Guide(path, guide.read()))
    return guides


def main(argv):
    if len(argv) != 5 or argv[1] not in ("names", "labels"):
        sys.exit(__doc__)
    check, source, build, ctest_command = argv[1:]
    facts = gather(source, build, ctest_command)
    guides = read_guides(source)
    if check == "names":
        problems = name_problems(guides, facts)
    else:
        problems = label_problems(next(guide for guide in guides if guide.path == LABELLED_GUIDE), facts)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
