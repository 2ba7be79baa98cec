#!/usr/bin/env python3
"""Writes random cases of the hero property combination and the two power formulas, with the results
worked out here in single precision (every operation rounded to float32), for the C++ test to match bit
for bit. Standard library only; the seed is fixed, so the cases are the same on every build."""

import json
import math
import random
import struct
import sys

ABS, INIT, FINAL = 1, 2, 3  # the calculation-type codes of the test tables
SLOT = {ABS: 0, INIT: 1, FINAL: 2}
HP, THROW, MELEE = 2, 35, 36


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def to_int32(x):
    if math.isnan(x):
        return 0
    if x >= 2147483647.0:
        return 2147483647
    if x <= -2147483648.0:
        return -2147483648
    return int(x)


def rounding(how, x):
    """Rounded to int32 as the client does it: NaN is 0, past the range saturates."""
    return 0 if math.isnan(x) else to_int32(how(x))


def combine(base, entries, passes):
    mods = {}
    for pid, kind, value in reversed(entries):
        slots = mods.setdefault(pid, [0.0, 0.0, 0.0])
        slots[SLOT[kind]] = f32(slots[SLOT[kind]] + f32(float(value)))
    distinct = []
    for pid, _, _ in reversed(entries):
        if pid not in distinct:
            distinct.append(pid)
    result = dict(base)
    tenth = f32(0.0001)

    def percent(slot):
        for pid in distinct:
            if pid in result:
                factor = f32(1.0 + f32(mods[pid][slot] * tenth))
                result[pid] = f32(factor * result[pid])

    if 'init' in passes:
        percent(1)
    for pid in distinct:
        result[pid] = f32(mods[pid][0] + result[pid]) if pid in result else mods[pid][0]
    if 'final' in passes:
        percent(2)
    return result


def power(result, args, extra, rounded):
    t, m, hp = result[THROW], result[MELEE], result[HP]
    if t >= m:  # False for NaN: the melee branch
        atk, life, attack = args['range_atk'], args['range_hp'], t
    else:
        atk, life, attack = args['melee_atk'], args['melee_hp'], m
    a = f32(float(rounding(math.floor, attack))) if rounded else attack
    h = f32(float(rounding(math.ceil, hp))) if rounded else hp
    total = f32(f32(f32(atk * a) + f32(life * h)) + f32(float(extra)))
    return rounding(math.ceil, total)


def make_case(rng, special):
    ids = [HP, THROW, MELEE, 5, 17]
    base = {HP: f32(rng.uniform(100, 5000)), THROW: f32(rng.uniform(0, 300)), MELEE: f32(rng.uniform(0, 300))}
    if rng.random() < 0.5:
        base[17] = f32(rng.uniform(1, 20))
    if special == 'tie':
        base[MELEE] = base[THROW]
    if special == 'nan':
        base[THROW] = float('nan')
    entries = []
    for _ in range(rng.randint(0, 12)):
        kind = rng.choice([ABS, INIT, FINAL])
        value = rng.randint(-500, 5000) if kind == ABS else rng.randint(-3000, 30000)
        entries.append((rng.choice(ids + [6]), kind, value))
    args = {k: f32(rng.uniform(0, 5)) for k in ('range_atk', 'melee_atk', 'range_hp', 'melee_hp')}
    extra = rng.randint(0, 500)
    full = combine(base, entries, ('init', 'final'))
    only_abs = combine(base, entries, ())
    return {
        'base': [[pid, bits(v)] for pid, v in sorted(base.items())],
        'entries': [list(e) for e in entries],
        'args': {k: bits(v) for k, v in args.items()},
        'extra': extra,
        'result': [[pid, bits(v)] for pid, v in sorted(full.items())],
        'power': power(full, args, extra, True),
        'absResult': [[pid, bits(v)] for pid, v in sorted(only_abs.items())],
        'partPower': power(only_abs, args, extra, False),
    }


def main():
    rng = random.Random(20261101)
    cases = [make_case(rng, special) for special in ['tie'] * 8 + ['nan'] * 8 + [None] * 484]
    with open(sys.argv[1], 'w', encoding='utf-8') as out:
        json.dump(cases, out)


if __name__ == '__main__':
    main()
