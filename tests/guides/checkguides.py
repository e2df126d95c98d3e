# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the guides name only what exists: every repository path and every
CMake or CTest name they write in backticks or in their command blocks, every
harness module and class member they name, every file of the source folders in
the guide's file tables, every link into the repository and its anchor, and the
README's list of test labels against what `ctest --print-labels` prints.

Usage: checkguides.py names SOURCE BUILD CTEST   (paths, names and file tables)
       checkguides.py labels SOURCE BUILD CTEST  (the README's label list)
Each prints what it found wrong and exits 1, or exits 0."""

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
HARNESS_MODULE = re.compile(r"^harness\.(\w+)(?:\.(\w+))?$")
MEMBER = re.compile(r"^([A-Z]\w*)\.(\w+)$")
CLASS_DEFINITION = re.compile(r"^class (\w+)\b.*?(?=^class |\Z)", re.S | re.M)
# A method, a class attribute or an attribute set on self.
CLASS_MEMBER = re.compile(r"^\s+def (\w+)|^    (\w+)\s*=|^\s+self\.(\w+)\s*=", re.M)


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
    harness_classes: dict = field(default_factory=dict)
    source_words: set = field(default_factory=set)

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
    """Why a harness module, class or class member named in a guide is not there."""
    module = HARNESS_MODULE.match(word)
    if module:
        name, member = module.groups()
        if "harness/%s.py" % name not in facts.files:
            return "no such harness module: harness.%s" % name
        if member and member[0].isupper() and member not in facts.harness_classes.get(name, {}):
            return "no class %s in harness.%s" % (member, name)
        return None
    member = MEMBER.match(word)
    if member:
        cls, attribute = member.groups()
        owners = [classes[cls] for classes in facts.harness_classes.values() if cls in classes]
        if owners and not any(attribute in members for members in owners):
            return "no member %s in the harness's class %s" % (attribute, cls)
    return None


def span_problems(guide, facts):
    problems = []
    for span in guide.spans():
        checks = [harness_problem(span, facts)] + [check(word, facts) for word in span.split()
                                                   for check in (path_problem, name_problem)]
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


def table_rows(text):
    return [[cell.strip() for cell in line.strip().strip("|").split("|")]
            for line in text.splitlines() if line.lstrip().startswith("|")]


def file_table_problems(guide, facts):
    """Rows of a folder/files table must name every file of their folder, and only those."""
    problems = []
    for row in table_rows(guide.prose()):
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


def name_problems(guides, facts):
    problems = []
    for guide in guides:
        problems += (span_problems(guide, facts) + command_problems(guide, facts) + file_table_problems(guide, facts)
                     + link_problems(guide, guides, facts))
    return problems


def label_problems(readme, facts):
    """The README's list of labels must be exactly what ctest prints, in its order."""
    listed = README_LABEL_LINE.findall(readme.section(LABEL_SECTION))
    if listed == facts.printed_labels:
        return []
    return ["%s lists the labels %s, ctest --print-labels prints %s" % (readme.path, listed, facts.printed_labels)]


def repository_files(source):
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listed.returncode == 0 and listed.stdout:
        return {path for path in listed.stdout.decode().split("\0") if path}
    # Outside a checkout: everything but git's own folder and build folders.
    def kept(folder):
        top = os.path.relpath(folder, source).split(os.sep)[0]
        return top != ".git" and not top.startswith("build")
    return {os.path.relpath(os.path.join(folder, name), source)
            for folder, subfolders, names in os.walk(source) if kept(folder) for name in names}


def harness_classes(source, files):
    """The harness's classes, module by module, each with the names defined in it."""
    classes = {}
    for path in sorted(files):
        if path.startswith("harness/") and path.endswith(".py"):
            with open(os.path.join(source, path)) as module:
                text = module.read()
            classes[os.path.basename(path)[:-3]] = {
                match.group(1): {name for pair in CLASS_MEMBER.findall(match.group(0)) for name in pair if name}
                for match in CLASS_DEFINITION.finditer(text)}
    return classes


def ctest(ctest_command, build, *args):
    return subprocess.run([ctest_command, "--test-dir", build] + list(args), capture_output=True, text=True,
                          check=True).stdout


def gather(source, build, ctest_command):
    files = repository_files(source)
    cmake_texts, source_words = [], set()
    for path in files:
        if path.endswith(SOURCE_SUFFIXES) or os.path.dirname(path) == "scripts":
            with open(os.path.join(source, path), errors="replace") as text:
                content = text.read()
            source_words.update(IDENTIFIER.findall(content))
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
                 harness_classes=harness_classes(source, files), source_words=source_words)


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
