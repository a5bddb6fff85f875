#!/usr/bin/env python3
"""Writes the shipped level documents under assets/levels/ and the catalogue in
assets/levels/README.md.

The twenty tutorial levels are written out by hand below, one teaching step each. Normal and
hard levels are built from named ideas (a floor layout and a fire rhythm) with a seeded
random source, so running the script again gives the same files. Run from anywhere:

    python3 tools/levelgen/levelgen.py

The normal levels are numbered from the easiest to the hardest, as the person model measured
them (the stage rule draws early stages from the low numbers and later ones from the high):
`measured_normal.json` holds each level's measured difficulty, keyed by its content. After a
change to the levels, build, measure and write them again:

    shieldclimb --log-level error levels prove --jobs 6 --json > /tmp/prove.json
    python3 tools/levelgen/levelgen.py --measured /tmp/prove.json
"""

import argparse
import json
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "levels"
MEASURED = Path(__file__).resolve().parent / "measured_normal.json"

C, S, R, F = "CASTLE", "SPEAR", "ROLLER", "FOOTHOLD"
N, M = "NORMAL", "MOVE"


def level(floors, ladders, enemy, pattern):
    assert len(floors) == len(ladders) and floors[-1] == F and F not in floors[:-1]
    assert all(v > 0 for v in pattern)
    return {
        "iTowerHeight": len(floors),
        "EnemyData": {"m_category": enemy, "m_listFirePattern": pattern},
        "listCastleCategory": floors,
        "listLadderCategory": ladders,
    }


def plain(n, moves=(), traps=None):
    """n floors ending in the foothold; `traps` maps index -> SPEAR/ROLLER, `moves` are the
    indices with a moving ladder."""
    traps = traps or {}
    floors = [traps.get(i, C) for i in range(n - 1)] + [F]
    ladders = [M if i in moves else N for i in range(n - 1)] + [N]
    return floors, ladders


# (idea, what it teaches, floors, ladders, enemy, pattern)
# The night climax of stage 12 is three sections, each a floor shorter and a little slower than
# the normal levels' hardest, so that the tutorial ends under the night stages' peaks.
TUTORIAL = [
    ("first climb", "holding climbs: a short tower, an archer that fires rarely",
     *plain(4), "ARCHER", [3.5, 4.0]),
    ("first block", "releasing raises the shield: a steady archer to block in time",
     *plain(5), "ARCHER", [2.2, 2.2, 2.2]),
    ("first crossing", "taking the top kills the enemy and carries the knight across",
     *plain(4), "ARCHER", [2.8, 2.4]),
    ("second section", "the second section faces the other way; same steady archer",
     *plain(5), "ARCHER", [2.4, 2.0, 2.4]),
    ("barrels", "a bulky enemy's barrels push the knight down the ladder",
     *plain(5), "BULKY", [2.8, 2.4]),
    ("spear gate", "one spear floor: wait for it to retract, then climb past",
     *plain(6, traps={2: S}), "ARCHER", [3.2, 3.6]),
    ("cannon", "cannonballs stun: block and wait for the knight to recover",
     *plain(5), "CANNON", [3.2, 2.8]),
    ("roller gate", "one roller floor between plain floors",
     *plain(6, traps={3: R}), "ARCHER", [2.8, 3.2]),
    ("first lift", "a moving ladder carries the knight down; out-climb it",
     *plain(5, moves={2}), "ARCHER", [2.8, 3.0]),
    ("lift and barrels", "a moving ladder while barrels come down",
     *plain(5, moves={1}), "BULKY", [2.6, 2.6]),
    ("two lifts", "two moving ladders, three sections in one stage",
     *plain(6, moves={1, 3}), "ARCHER", [2.4, 2.8]),
    ("fever run", "a long climb fills the fever bar; in fever the knight smashes traps",
     *plain(12, traps={6: S, 9: R}), "ARCHER", [3.5, 3.0, 3.5]),
    ("pause and burst", "rhythm: a pause, then two quick arrows",
     *plain(6), "ARCHER", [2.8, 0.8, 0.8]),
    ("heavy double", "rhythm with cannonballs: a long pause, then two quick shots",
     *plain(6), "CANNON", [3.2, 0.9, 0.9]),
    ("traps and lifts", "a spear, a moving ladder and a roller in one section",
     *plain(8, moves={3}, traps={1: S, 5: R}), "ARCHER", [2.6, 2.2, 2.6]),
    ("mixed barrels", "barrels in a rhythm over a spear floor and a lift",
     *plain(7, moves={4}, traps={2: S}), "BULKY", [2.4, 1.0, 2.8]),
    ("mixed cannon", "cannon bursts over a roller floor and a lift",
     *plain(7, moves={2}, traps={4: R}), "CANNON", [3.0, 1.0, 1.0, 2.6]),
    ("climax: archers", "the night climax begins: a quick archer over two traps",
     *plain(6, traps={1: S, 3: R}), "ARCHER", [2.4, 1.0, 2.2, 1.0]),
    ("climax: barrels", "barrels over a lift and a spear",
     *plain(7, moves={1, 4}, traps={3: S}), "BULKY", [2.6, 2.2, 1.0, 1.0]),
    ("climax: cannon", "the last section: a cannon that falls silent after its volley",
     *plain(8, moves={3}, traps={2: R, 5: S}), "CANNON", [2.8, 1.2, 1.2, 2.4, 1.2, 100.0]),
]


def r1(x):
    return round(x, 1)


# Fire rhythms. Each takes the random source and a pace factor (1 normal, < 1 faster).
def steady(rng, pace):
    t = r1(rng.uniform(1.8, 2.4) * pace)
    return [t] * rng.randint(2, 4)


def pause_burst(rng, pace):
    return [r1(rng.uniform(2.6, 3.2) * pace)] + [r1(rng.uniform(0.6, 0.8))] * rng.randint(2, 3)


def double_tap(rng, pace):
    return [r1(rng.uniform(2.0, 2.6) * pace), r1(rng.uniform(0.6, 0.8))]


def accelerating(rng, pace):
    start = rng.uniform(2.6, 3.0) * pace
    return [r1(max(0.8, start - 0.4 * i)) for i in range(4)]


def breather(rng, pace):
    t = r1(rng.uniform(1.3, 1.6) * pace)
    return [t, t, t, r1(rng.uniform(3.0, 3.6))]


def syncopated(rng, pace):
    return [r1(rng.uniform(1.7, 2.0) * pace), r1(rng.uniform(0.8, 1.0)),
            r1(rng.uniform(2.2, 2.6) * pace), r1(rng.uniform(0.8, 1.0))]


def last_volley(rng, pace):
    # The one gift: the enemy falls silent after a short volley.
    return [r1(rng.uniform(1.6, 2.0) * pace), r1(rng.uniform(1.0, 1.3)),
            r1(rng.uniform(0.8, 1.0)), 100.0]


def triplet(rng, pace):
    return [r1(rng.uniform(2.6, 3.0) * pace)] + [r1(rng.uniform(0.55, 0.65))] * 3


RHYTHMS = {f.__name__: f for f in (steady, pause_burst, double_tap, accelerating, breather,
                                   syncopated, last_volley, triplet)}


def lay_floors(rng, height, trap_count, move_count, allow_adjacent):
    """Traps stay off the first floor and the floor under the foothold, and (unless allowed)
    never stand on neighbouring floors, never two spears side by side; moving ladders go on
    plain floors."""
    inner = list(range(1, height - 2))
    traps = {}
    for _ in range(trap_count):
        free = [i for i in inner if i not in traps and
                (allow_adjacent or (i - 1 not in traps and i + 1 not in traps))]
        if not free:
            break
        kind = rng.choice([S, R])
        at = rng.choice(free)
        # Two spears side by side thrust together over more than the knight's height: no gap
        # to climb through. A paired trap is a spear and a roller.
        if kind == S and S in (traps.get(at - 1), traps.get(at + 1)):
            kind = R
        traps[at] = kind
    plain_floors = [i for i in range(height - 1) if i not in traps]
    moves = set(rng.sample(plain_floors, min(move_count, len(plain_floors))))
    return plain(height, moves=moves, traps=traps)


# (idea, heights, traps, moving ladders, rhythm, enemies)
NORMAL_IDEAS = [
    ("plain climb", (4, 7), (0, 0), (0, 0), "steady", ("ARCHER", "BULKY", "CANNON")),
    ("spear gate", (5, 8), (1, 1), (0, 0), "steady", ("ARCHER", "BULKY")),
    ("roller gate", (5, 8), (1, 1), (0, 0), "double_tap", ("ARCHER", "CANNON")),
    ("lift pressure", (5, 9), (0, 0), (1, 2), "steady", ("ARCHER", "BULKY")),
    ("burst after pause", (5, 8), (0, 1), (0, 0), "pause_burst", ("ARCHER", "CANNON")),
    ("barrel stair", (6, 10), (0, 1), (0, 1), "breather", ("BULKY",)),
    ("cannon watch", (5, 8), (0, 1), (0, 1), "syncopated", ("CANNON",)),
    ("speeding up", (6, 9), (0, 1), (0, 1), "accelerating", ("ARCHER", "BULKY", "CANNON")),
    ("traps apart", (8, 11), (2, 2), (0, 0), "steady", ("ARCHER", "BULKY", "CANNON")),
    ("lift and gate", (7, 10), (1, 1), (1, 1), "double_tap", ("ARCHER", "BULKY", "CANNON")),
    ("long haul", (10, 12), (1, 2), (1, 2), "breather", ("ARCHER", "BULKY", "CANNON")),
    ("short sprint", (4, 5), (0, 0), (0, 1), "pause_burst", ("ARCHER", "BULKY", "CANNON")),
    ("syncopated climb", (6, 9), (1, 1), (0, 1), "syncopated", ("ARCHER", "BULKY")),
    ("one volley", (6, 9), (0, 1), (0, 1), "last_volley", ("ARCHER", "BULKY", "CANNON")),
]

HARD_IDEAS = [
    ("trap ladder", (8, 12), (3, 4), (0, 1), "syncopated", ("ARCHER", "BULKY", "CANNON")),
    ("triplets", (6, 9), (1, 2), (1, 1), "triplet", ("ARCHER", "CANNON")),
    ("lift gauntlet", (7, 11), (1, 1), (2, 3), "pause_burst", ("ARCHER", "BULKY", "CANNON")),
    ("paired traps", (7, 10), (2, 3), (0, 1), "double_tap", ("ARCHER", "BULKY", "CANNON")),
    ("rush", (5, 8), (1, 2), (1, 2), "accelerating", ("ARCHER", "BULKY", "CANNON")),
]


def generate(kind, ideas, count, seed, hard):
    rng = random.Random(seed)
    made = []
    for i in range(1, count + 1):
        idea, heights, traps, moves, rhythm, enemies = ideas[(i - 1) % len(ideas)]
        round_no = (i - 1) // len(ideas)
        height = rng.randint(*heights)
        floors, ladders = lay_floors(rng, height, rng.randint(*traps), rng.randint(*moves),
                                     allow_adjacent=hard)
        enemy = enemies[round_no % len(enemies)]
        pace = 0.85 if hard else 1.0
        doc = level(floors, ladders, enemy, RHYTHMS[rhythm](rng, pace))
        made.append((f"Stage_{kind}_{i:04}", idea, doc))
    return made


def write(kind, levels):
    folder = OUT / kind
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.json"):
        old.unlink()
    for name, _, doc in levels:
        (folder / f"{name}.json").write_text(json.dumps(doc, indent=2) + "\n")


def describe(doc):
    floors = doc["listCastleCategory"]
    moves = sum(1 for l, f in zip(doc["listLadderCategory"], floors) if l == M and f != F)
    return (doc["iTowerHeight"], doc["EnemyData"]["m_category"], floors.count(S),
            floors.count(R), moves, " ".join(f"{v:g}" for v in doc["EnemyData"]["m_listFirePattern"]))


def readme(tuto, normal, hard):
    lines = [
        "# Shipped levels",
        "",
        "Written by `tools/levelgen/levelgen.py` (run it again after changing it; the output is",
        "committed). The build packs each folder into `bundles/stage_<kind>.zip`. A level is one",
        "section of a tower: floors bottom to top, each floor's ladder, and the enemy on the last",
        "floor with its fire pattern (seconds of wind-up per shot, repeated; 100 silences the",
        "enemy). Stages 1-12 use the tutorial levels in order; later stages draw 2-4 distinct",
        "normal levels; hard levels are for custom stage lists.",
        "",
    ]

    def table(title, rows, with_teach):
        lines.extend([f"## {title}", ""])
        head = "| Level | Idea | Height | Enemy | Spears | Rollers | Lifts | Fire pattern |"
        if with_teach:
            head = "| Level | Idea | Teaches | Height | Enemy | Spears | Rollers | Lifts | Fire pattern |"
        lines.append(head)
        lines.append("|" + "---|" * (head.count("|") - 1))
        for row in rows:
            lines.append("| " + " | ".join(str(c) for c in row) + " |")
        lines.append("")

    table("Tutorial (stages 1-12)",
          [(name, idea, teach, *describe(doc)) for name, idea, teach, doc in tuto], True)
    table("Normal", [(name, idea, *describe(doc)) for name, idea, doc in normal], False)
    table("Hard", [(name, idea, *describe(doc)) for name, idea, doc in hard], False)
    (OUT / "README.md").write_text("\n".join(lines))


def signature(doc):
    return json.dumps(doc, sort_keys=True, separators=(",", ":"))


def difficulty(proof, doc):
    """Expected seconds to a clear (retries included), weighted by the blocks per floor: the
    person model's time, clear rate and pressure together."""
    runs = max(proof["runs"], 1)
    rate = max(proof["clears"] / runs, 0.05)
    floors = max(doc["iTowerHeight"] - 1, 1)
    return proof["mean_seconds"] / rate * (1.0 + proof["blocks"] / runs / floors) / 10.0


def measure(prove_file):
    """Reads a `levels prove --json` of the shipped normal levels and stores each one's
    measured difficulty under its content."""
    proofs = {p["name"]: p for p in json.loads(Path(prove_file).read_text())["levels"]}
    measured = {}
    for path in sorted((OUT / "normal").glob("*.json")):
        doc = json.loads(path.read_text())
        if path.stem in proofs:
            measured[signature(doc)] = round(difficulty(proofs[path.stem], doc), 3)
    MEASURED.write_text(json.dumps(measured, indent=1, sort_keys=True) + "\n")
    return measured


def by_difficulty(levels, measured):
    """Renumbers the levels from the easiest to the hardest; an unmeasured one comes after
    every measured one, in the order it was made in."""
    known = [(measured[signature(doc)], i) for i, (_, _, doc) in enumerate(levels)
             if signature(doc) in measured]
    unknown = [i for i, (_, _, doc) in enumerate(levels) if signature(doc) not in measured]
    order = [i for _, i in sorted(known)] + unknown
    return [(f"Stage_normal_{n:04}", levels[i][1], levels[i][2]) for n, i in enumerate(order, 1)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--measured", help="a `levels prove --json` of the shipped levels")
    args = parser.parse_args()
    measured = measure(args.measured) if args.measured else (
        json.loads(MEASURED.read_text()) if MEASURED.exists() else {})
    tuto = [(f"Stage_tuto_{i:04}", idea, teach, level(floors, ladders, enemy, pattern))
            for i, (idea, teach, floors, ladders, enemy, pattern) in enumerate(TUTORIAL, 1)]
    write("tuto", [(name, idea, doc) for name, idea, _, doc in tuto])
    normal = by_difficulty(generate("normal", NORMAL_IDEAS, 112, seed=20260101, hard=False),
                           measured)
    hard = generate("hard", HARD_IDEAS, 35, seed=20260202, hard=True)
    write("normal", normal)
    write("hard", hard)
    readme(tuto, normal, hard)


if __name__ == "__main__":
    main()
