#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds statements of the generators that draw from a random generator twice.

C++ leaves open the order in which a call's arguments, or the operands of most
operators, are evaluated, and compilers differ: GCC on x86-64 takes a call's
arguments from the right, Clang from the left. Two draws in one statement then
give different pictures or sounds from different compilers. Each draw must be
a statement of its own.

A generator is a variable declared as a QRandomGenerator or an Rng (the
synthesiser's own); a statement is the text between two of ; { and }, after
comments and literals are taken out. A statement that names one generator
twice, or two of them, is reported, whether or not both are draws: passing a
generator to a function draws from it too.

    drawcheck.py FILE...   prints FILE:LINE for each such statement; exit 1 if any
"""
import re
import sys

GENERATOR_TYPES = ("QRandomGenerator", "Rng")
_COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
_DECLARATION = re.compile(r"\b(?:%s)\s*&?\s*(\w+)\s*[({;,)]" % "|".join(GENERATOR_TYPES))
_STATEMENT_END = re.compile(r"[;{}]")
_CONDITION = re.compile(r"\s*(?:else\s+)?(?:if|while|switch)\s*\(")


def _blanked(source):
    """The source with comments and literals replaced by spaces, lines kept."""
    return _COMMENT_OR_LITERAL.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), source)


def generator_names(code):
    return set(_DECLARATION.findall(code))


def double_draws(source):
    """The first line of every statement that names a generator more than once."""
    code = _blanked(source)
    names = generator_names(code)
    if not names:
        return []
    mention = re.compile(r"\b(?:%s)\b" % "|".join(sorted(names)))
    found = []
    start = 0
    for end in [match.start() for match in _STATEMENT_END.finditer(code)] + [len(code)]:
        for at, part in _conditions_apart(code, start, end):
            if len(mention.findall(part)) > 1:
                found.append(code.count("\n", 0, at + len(part) - len(part.lstrip())) + 1)
        start = end + 1
    return found


def _conditions_apart(code, start, end):
    """The statement from start to end as (offset, text) parts: the condition
    of an if, while or switch, which is evaluated before the body, apart from
    the body that follows it without braces."""
    condition = _CONDITION.match(code, start, end)
    if not condition:
        return [(start, code[start:end])]
    depth = 0
    for at in range(condition.end() - 1, end):
        depth += {"(": 1, ")": -1}.get(code[at], 0)
        if depth == 0:
            return [(start, code[start : at + 1])] + _conditions_apart(code, at + 1, end)
    return [(start, code[start:end])]


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        with open(path, encoding="utf-8") as source:
            for line in double_draws(source.read()):
                print(f"{path}:{line}: two random draws in one statement; give each a statement of its own")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
