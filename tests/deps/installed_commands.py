#!/usr/bin/env python3
"""Checks that scripts/install-deps.sh installs every program the build, the
scripts and the tests run, so that a fresh Debian 12 machine has them all.

    installed_commands.py SOURCE_DIR

Finds the commands the shell scripts run (in command position, outside
quotes, comments and here-documents), the programs the CMake files and the
Python helpers start, asks dpkg which package holds each one, and fails for
every package that the install list neither names nor pulls in through its
dependencies and that Debian 12 does not always have (essential or required).
Exits 77 (skipped) where there is no dpkg.
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Programs that the build runs without a file naming them: CMake's default
# generator and the native compiler.
IMPLICIT = {"make": "CMake's Unix Makefiles generator", "c++": "the native build's compiler"}

SYSTEM_DIRS = ["/usr/sbin", "/sbin", "/usr/bin", "/bin"]

# Where a command starts: the line's start, after | & ; ( ` {, $( and the
# words that take a command after them.
COMMAND_START = re.compile(
    r"(?:^|[|&;(`{]|\$\(|\b(?:then|do|else|elif|if|while|until|exec|time|sudo|xargs|nohup|!)\s"
    r"|\bcommand -v\s|\btimeout(?:\s+-\S+)*\s+\S+\s)"
    r"(?=\s*(?:\$\w+\s+)?(?:\w+=\S*\s+)*([A-Za-z_][A-Za-z0-9_.+-]*)(?![\w.+=-]|\+=|\(\)))")


def shell_code(text):
    """The script's lines with everything but code blanked out: comments,
    quoted text (but the $(...) inside double quotes) and here-document
    bodies. Each line keeps its number."""
    out = []
    stack = ["code"]  # "code" (with its open parentheses), '"' or "'"
    depth = [0]
    heredocs = []
    for line in text.split("\n"):
        if heredocs and stack == ["code"]:
            out.append("")
            if line.strip() == heredocs[0]:
                heredocs.pop(0)
            continue
        kept, i = [], 0
        while i < len(line):
            ch, top = line[i], stack[-1]
            if top == "'":
                if ch == "'":
                    stack.pop()
                kept.append(" ")
            elif top == '"':
                if ch == "\\":
                    kept.append("  ")
                    i += 1
                elif ch == '"':
                    stack.pop()
                    kept.append(" ")
                elif line.startswith("$(", i) and not line.startswith("$((", i):
                    stack.append("code")
                    depth.append(0)
                    kept.append("$(")
                    i += 1
                else:
                    kept.append(" ")
            else:
                if ch == "\\":
                    kept.append("  ")
                    i += 1
                elif ch in "'\"":
                    stack.append(ch)
                    kept.append(" ")
                elif ch == "#" and (i == 0 or line[i - 1] in " \t;(|&"):
                    break
                elif ch == "(":
                    depth[-1] += 1
                    kept.append(ch)
                elif ch == ")":
                    depth[-1] -= 1
                    if depth[-1] < 0 and len(stack) > 1:
                        stack.pop()
                        depth.pop()
                    kept.append(ch)
                else:
                    kept.append(ch)
            i += 1
        code = "".join(kept)
        if "<<" in code:
            heredocs += re.findall(r"<<-?\s*[\\'\"]?(\w+)", line)
        out.append(code)
    return out


def commands_in(text, builtins):
    """(command, line number) for each command the script runs."""
    lines = shell_code(text)
    functions = set(re.findall(r"^\s*([A-Za-z_][\w-]*)\s*\(\)", "\n".join(lines), re.M))
    for n, line in enumerate(lines, 1):
        for m in COMMAND_START.finditer(line):
            if m.group(1) not in functions and m.group(1) not in builtins:
                yield m.group(1), n


def cmake_commands(path):
    for n, line in enumerate(path.read_text().split("\n"), 1):
        line = line.split("#", 1)[0]
        for m in re.finditer(r"\bCOMMAND\s+([A-Za-z_][A-Za-z0-9_.+-]*)", line):
            yield m.group(1), n
        for m in re.finditer(r"set\(CMAKE_\w+_COMPILER\s+([A-Za-z_][A-Za-z0-9_.+-]*)", line):
            yield m.group(1), n


def python_commands(path):
    for n, line in enumerate(path.read_text().split("\n"), 1):
        for m in re.finditer(r"subprocess\.\w+\(\s*\[\s*\"([^\"]+)\"", line):
            yield m.group(1), n


def sources(root, builtins):
    for pattern in ["scripts/*.sh", "tests/*/*.sh", "tools/*/*.sh", "cmake/*.sh", ".ci/run"]:
        for path in sorted(root.glob(pattern)):
            yield path, lambda p: commands_in(p.read_text(), builtins)
    for pattern in ["CMakeLists.txt", "*/CMakeLists.txt", "*/*/CMakeLists.txt", "cmake/*.cmake"]:
        for path in sorted(root.glob(pattern)):
            if "build" not in path.relative_to(root).parts:
                yield path, cmake_commands
    for path in sorted(root.glob("tests/**/*.py")):
        yield path, python_commands


def shell_builtins():
    out = subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True, text=True).stdout
    return set(out.split())


def system_file(command):
    for d in SYSTEM_DIRS:
        p = os.path.join(d, command)
        if os.path.isfile(p) and os.access(p, os.X_OK):
            return p
    return None


def owners(paths):
    """The package of each file, by any of its names (with /usr merged, dpkg
    may know /bin/x for /usr/bin/x; alternatives are links)."""
    names = {}
    for p in paths:
        real = os.path.realpath(p)
        for name in {p, real, re.sub(r"^/usr/", "/", p), re.sub(r"^/usr/", "/", real)}:
            names.setdefault(name, p)
    r = subprocess.run(["dpkg-query", "-S"] + sorted(names), capture_output=True, text=True)
    found = {}
    for line in r.stdout.splitlines():
        package, _, name = line.partition(": ")
        if name in names:
            found.setdefault(names[name], package.split(",")[0].split(":")[0].strip())
    return found


def package_table():
    """Per installed package: always present (essential or required), its
    dependencies (the first of each set of alternatives) and what it provides."""
    fmt = "${Package}\t${Essential}\t${Priority}\t${Pre-Depends},${Depends}\t${Provides}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f=" + fmt], capture_output=True, text=True).stdout
    table, providers = {}, {}
    for line in out.splitlines():
        package, essential, priority, depends, provides = (line.split("\t") + [""] * 5)[:5]
        first = [d.split("|")[0].strip().split(" ")[0].split(":")[0] for d in depends.split(",")]
        table[package] = (essential == "yes" or priority == "required", [d for d in first if d])
        for v in provides.split(","):
            if v.strip():
                providers.setdefault(v.strip().split(" ")[0], package)
    return table, providers


def closure(packages, table, providers):
    """The packages and all that they depend on."""
    seen, todo = set(), list(packages)
    while todo:
        p = todo.pop()
        p = p if p in table else providers.get(p, p)
        if p in seen:
            continue
        seen.add(p)
        todo += table.get(p, (False, []))[1]
    return seen


# What the shell reader takes for commands, on small scripts.
READER_CASES = [
    ("a pipeline and a list", "grep -c x f | sort && wc -l || ls", ["grep", "sort", "wc", "ls"]),
    ("comments and quoted words", 'cat "press Ctrl+C; or quit" # then kill it', ["cat"]),
    ("awk and sed programs in single quotes", "awk '{ w = $4 } END { print w }' f", ["awk"]),
    ("a substitution inside double quotes", 'x="$(xwininfo -root | head -n1)"', ["xwininfo", "head"]),
    ("quotes inside a substitution inside quotes", "t=\"$(awk 'NR == 1 { top = $1 }' f)\"", ["awk"]),
    ("assignments and sudo before the command", "FOO=1 $sudo apt-get install -y x", ["apt-get"]),
    ("here-document bodies", "cat > f <<END\nwall side x=1\nEND\nsleep 1", ["cat", "sleep"]),
    ("quoted here-document delimiter", "cat <<'EOF'\ntop -b\nEOF", ["cat"]),
    ("a function is no command", "quit_all() { pkill -x a; }\nquit_all", ["pkill"]),
    ("after timeout and command -v", "timeout 5 xdotool key a; command -v wine64", ["timeout", "xdotool", "wine64"]),
]


def check_reader(builtins):
    faults = []
    for name, script, want in READER_CASES:
        got = list(dict.fromkeys(c for c, _ in commands_in(script, builtins)))
        if got != want:
            faults.append(f"reader, {name}: {got} instead of {want}")
    return faults


def main():
    root = Path(sys.argv[1]).resolve()
    builtins = shell_builtins()
    reader_faults = check_reader(builtins)
    for fault in reader_faults:
        print("FAIL", fault, file=sys.stderr)
    if reader_faults:
        return 1
    if not shutil.which("dpkg-query"):
        print("no dpkg here: skipped")
        return 77
    listed = subprocess.run(["bash", str(root / "scripts/install-deps.sh"), "--list"],
                            capture_output=True, text=True, check=True).stdout.split()
    table, providers = package_table()
    installed = closure(listed, table, providers)

    used = {c: why for c, why in IMPLICIT.items()}
    for path, finder in sources(root, builtins):
        for command, line in finder(path):
            used.setdefault(command, f"{path.relative_to(root)}:{line}")

    # Words in command position that name no program (case labels, files)
    # are left out.
    files = {c: f for c in used for f in [system_file(c)] if f}
    packages = owners(files.values())
    faults = []
    for command, file in sorted(files.items()):
        where, package = used[command], packages.get(file)
        if package is None:
            faults.append(f"{command} ({where}): {file} belongs to no package")
        elif package not in installed and not table.get(package, (False,))[0]:
            faults.append(f"{command} ({where}) comes from {package}, which scripts/install-deps.sh does not install")
        else:
            print(f"{command:32} {package}")
    for fault in faults:
        print("FAIL", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
