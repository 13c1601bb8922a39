#!/usr/bin/env python3
"""The functions of the page's program that may wait for the browser.

    waits.py PROGRAM.wat LIST IMPORT...
    waits.py --same PROGRAM.wat INSTRUMENTED.wat STAMP

PROGRAM.wat is the linked program as text (wasm-dis), linked without
Asyncify but otherwise as the page is, with its function names. LIST gets
the names of every function through which a wait can pass, in the form the
Asyncify pass reads its only-list in (comma-separated): those functions are
the ones it instruments, and no others, which keeps the program small.
With --same, the program linked with Asyncify (INSTRUMENTED.wat, also with
its names) must hold the functions of PROGRAM.wat and no others but those
the pass and Emscripten add: the list fits only the program it was made
from. STAMP is written when it does.

A wait starts in one of the imports named (the page's own asynchronous
imports) or in one of Emscripten's asynchronous library calls. A function
may wait when it calls one that may, directly, through an exception-catching
`invoke_` call whose target is a constant table slot (that function), or
through any other indirect call of the signature of a table function that
may wait (the target is unknown, so every such function counts).
"""
import collections
import re
import sys

# Emscripten's library calls that suspend the program under Asyncify.
LIBRARY_WAITS = {
    'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data', 'emscripten_idb_load',
    'emscripten_idb_store', 'emscripten_idb_delete', 'emscripten_idb_exists',
    'emscripten_idb_load_blob', 'emscripten_idb_store_blob', 'SDL_Delay',
    'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap',
    '__wasi_fd_sync', '_emval_await', '_dlopen_js',
}
# Functions Emscripten adds under Asyncify (the trampolines its `invoke_`
# calls go through), which the program linked without it lacks.
ADDED = ['dynCall_*']
# And the ones the pass adds.
PASS_ADDED = re.compile(r'^(dynCall_\w+|asyncify_(start|stop)_(un|re)wind|asyncify_get_state)$')

VALUE_TYPES = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}


def signature(text, named_params):
    if named_params:
        params = tuple(re.findall(r'\(param \$\S+ ([^)]*)\)', text))
    else:
        params = tuple(' '.join(re.findall(r'\(param ([^)]*)\)', text)).split())
    results = tuple(' '.join(re.findall(r'\(result ([^)]*)\)', text)).split())
    return params, results


def invoke_signature(name):
    """The signature of the target of `invoke_RPP...` (R result, P parameters)."""
    letters = name.split('invoke_', 1)[1]
    return (tuple(t for ch in letters[1:] for t in VALUE_TYPES[ch]), VALUE_TYPES[letters[0]])


class Program:
    def __init__(self, lines):
        self.types = {}
        self.imports = set()
        self.functions = []
        self.signature = {}
        self.table = []
        self.calls = collections.defaultdict(set)  # direct calls and constant invoke_ targets
        self.indirect = collections.defaultdict(set)  # signatures called through the table
        current = None
        invoke = None  # the invoke_ call whose first operand (the target) comes next
        for line in lines:
            if line.startswith(' (type '):
                m = re.match(r' \(type \$(\S+) \(func(.*)\)\)$', line)
                if m:
                    self.types[m.group(1)] = signature(m.group(2), False)
            elif line.startswith(' (import '):
                m = re.search(r'\(func \$(\S+)(.*)\)\)$', line)
                if m:
                    self.imports.add(m.group(1))
                    self.signature[m.group(1)] = signature(m.group(2), False)
            elif line.startswith(' (elem '):
                m = re.match(r' \(elem \(i32\.const (\d+)\) (.*)\)$', line)
                self.table = [None] * int(m.group(1)) + re.findall(r'\$(\S+)', m.group(2))
            elif line.startswith(' (func '):
                m = re.match(r' \(func \$(\S+)(.*)$', line)
                current = m.group(1)
                self.functions.append(current)
                self.signature[current] = signature(m.group(2), True)
                invoke = None
            elif current is not None:
                self.scan(current, line.strip(), invoke)
                invoke = self.pending
        if not self.table:
            sys.exit('waits.py: the program has no function table')

    def scan(self, function, code, invoke):
        self.pending = None
        if invoke is not None:
            m = re.match(r'\(i32\.const (\d+)\)', code)
            if m:
                self.calls[function].add(self.table[int(m.group(1))])
            else:
                self.indirect[function].add(invoke_signature(invoke))
        m = re.match(r'\((?:return_)?call \$(\S+?)(\)?)$', code)
        if m:
            callee = m.group(1)
            if callee.startswith(('invoke_', 'legalimport$invoke_')) and callee in self.imports:
                if m.group(2):
                    self.indirect[function].add(invoke_signature(callee))
                else:
                    self.pending = callee
            else:
                self.calls[function].add(callee)
        m = re.search(r'call_indirect (?:\$\S+ )?\(type \$(\S+?)\)', code)
        if m:
            self.indirect[function].add(self.types[m.group(1)])

    def waiting(self, starts):
        callers = collections.defaultdict(set)
        for function, callees in self.calls.items():
            for callee in callees:
                callers[callee].add(function)
        through_table = collections.defaultdict(set)
        for function, signatures in self.indirect.items():
            for s in signatures:
                through_table[s].add(function)
        in_table = set(f for f in self.table if f)
        found = set(starts)
        todo = list(starts)
        signatures_done = set()
        while todo:
            function = todo.pop()
            reached = set(callers[function])
            s = self.signature.get(function)
            if function in in_table and s not in signatures_done:
                signatures_done.add(s)
                reached |= through_table[s]
            for caller in reached - found:
                found.add(caller)
                todo.append(caller)
        return sorted(found - self.imports)


def readable(name):
    """A name as the Asyncify lists take it: unescaped, and an operator
    whose angle brackets would unbalance the list's bracket matching
    written as a wildcard."""
    name = re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)
    m = re.search(r'operator(<<|>>|<=|>=|<|>|->)+', name)
    if m:
        rest = name[:m.start()] + 'operator*' + name[m.end():]
        extra = rest.count('>') - rest.count('<')
        name = name[:m.start()] + 'operator*' + '<' * max(extra, 0) + name[m.end():]
    return name


def function_names(path):
    with open(path) as f:
        return {line.split()[1][1:] for line in f if line.startswith(' (func ')}


def check_same(program, instrumented, stamp):
    analysed, linked = function_names(program), function_names(instrumented)
    extra = sorted(f for f in linked - analysed if not PASS_ADDED.match(f))
    missing = sorted(analysed - linked)
    if extra or missing:
        sys.exit('waits.py: the program linked with Asyncify is not the one analysed: ' +
                 f'{len(extra)} functions more (first: {extra[:3]}), {len(missing)} fewer ' +
                 f'(first: {missing[:3]})')
    with open(stamp, 'w') as f:
        f.write(f'{len(linked)} functions\n')


def main():
    if len(sys.argv) == 5 and sys.argv[1] == '--same':
        check_same(*sys.argv[2:])
        return
    if len(sys.argv) < 4:
        sys.exit('usage: waits.py PROGRAM.wat LIST IMPORT...')
    with open(sys.argv[1]) as f:
        program = Program(f.read().split('\n'))
    own = sys.argv[3:]
    missing = [name for name in own if name not in program.imports]
    if missing:
        sys.exit('waits.py: the program imports no ' + ', '.join(missing))
    starts = set(own) | (LIBRARY_WAITS & program.imports)
    names = [readable(f) for f in program.waiting(starts)] + ADDED
    with open(sys.argv[2], 'w') as f:
        f.write(','.join(names))
    print(f'waits.py: {len(names) - len(ADDED)} of {len(program.functions)} functions may wait')


if __name__ == '__main__':
    main()
