#!/usr/bin/env python3
"""Writes a folder of Dart sources of the kinds an application or a library holds, for measuring
the Dart rows on folders of 20,000 lines where the real Dart at hand is smaller: the same seed
gives the same files. Each round of names writes one file of each kind.

    bench/dart_corpus.py FOLDER [LINES (8300)] [SEED (7)] [STYLE (app|lib)]

The app style writes what a client application holds: immutable models with fromJson, toJson,
copyWith, == and hashCode, enums with fields and members, extensions with generic methods,
repositories over HTTP with retries, time-outs and async* watches, controllers whose async
actions hold branches, loops, switches, try/on/finally and cascades, stateful widgets with
their build trees and closures, helpers with regular expressions, and tests with group, setUp
and test. The lib style writes a library's code: tagged binary codecs (converters, a varint
reader), stream pipelines with a mixin, typedefs and await for, routers with named handlers,
state machines over enums, sorted generic indexes with operators and sync* ranges, services,
and tests with setUp and tearDown.
"""
import os
import random
import sys

if len(sys.argv) < 2:
    sys.stderr.write(__doc__)
    sys.exit(2)
out = sys.argv[1]
target = int(sys.argv[2]) if len(sys.argv) > 2 else 8300
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 7
style = sys.argv[4] if len(sys.argv) > 4 else "app"
if style not in ("app", "lib"):
    sys.stderr.write(__doc__)
    sys.exit(2)
R = random.Random(seed)

NOUNS = ["Order", "Invoice", "Customer", "Product", "Shipment", "Payment", "Ticket", "Booking", "Account",
         "Profile", "Message", "Thread", "Review", "Coupon", "Warehouse", "Supplier", "Route", "Vehicle",
         "Driver", "Report", "Schedule", "Session", "Device", "Sensor", "Reading", "Alert", "Playlist",
         "Track", "Album", "Recipe", "Ingredient", "Workout", "Course", "Lesson", "Quiz", "Badge", "Task",
         "Project", "Milestone", "Comment", "Attachment", "Contact", "Event", "Venue", "Seat", "Subscription",
         "Plan", "Budget", "Expense", "Transfer", "Wallet", "Note", "Folder", "Label", "Campaign", "Lead"]
FIELD_NAMES = ["title", "name", "code", "amount", "quantity", "price", "createdAt", "updatedAt", "status",
               "notes", "tags", "rating", "priority", "owner", "email", "phone", "city", "country", "total",
               "discount", "weight", "duration", "score", "level", "active", "archived", "deadline", "counts",
               "attempts", "url", "color", "position", "capacity", "balance", "currency", "reference"]
TYPES = [("String", "''", "json['{k}'] as String", "{f}"),
         ("int", "0", "(json['{k}'] as num).toInt()", "{f}"),
         ("double", "0.0", "(json['{k}'] as num).toDouble()", "{f}"),
         ("bool", "false", "json['{k}'] as bool? ?? false", "{f}"),
         ("DateTime", None, "DateTime.parse(json['{k}'] as String)", "{f}.toIso8601String()"),
         ("List<String>", "const []", "(json['{k}'] as List<dynamic>? ?? const []).cast<String>()", "{f}"),
         ("Map<String, int>", "const {}", "Map<String, int>.from(json['{k}'] as Map? ?? const {{}})", "{f}"),
         ("String?", None, "json['{k}'] as String?", "{f}"),
         ("int?", None, "(json['{k}'] as num?)?.toInt()", "{f}")]
VERBS = ["load", "refresh", "save", "remove", "archive", "restore", "sync", "validate", "merge", "submit",
         "approve", "reject", "assign", "schedule", "cancel", "retry", "export", "import", "publish", "reset"]


def snake(s):
    return "".join(("_" + c.lower()) if c.isupper() else c for c in s).lstrip("_")


def lower1(s):
    return s[0].lower() + s[1:]


class W:
    def __init__(self):
        self.lines = []
        self.ind = 0

    def __call__(self, text=""):
        for t in text.split("\n"):
            self.lines.append(("  " * self.ind + t) if t else "")
        return self

    def open(self, text):
        self(text)
        self.ind += 1

    def close(self, text="}"):
        self.ind -= 1
        self(text)

    def text(self):
        return "\n".join(self.lines) + "\n"


def fields_for(n):
    names = R.sample(FIELD_NAMES, n)
    return [(nm, R.choice(TYPES)) for nm in names]


def cond(vars_):
    a = R.choice(vars_)
    forms = [f"{a} == null", f"{a}.isEmpty", f"{a} > limit", f"!{a}", f"{a} != previous",
             f"{a}.length > 3 && {a}.first != null", f"count > 0 || force", f"index < items.length",
             f"value is String", f"retries >= maxRetries", f"elapsed.inSeconds > 30 && !cancelled"]
    return R.choice(forms)


def loop_steps(w):
    """The members the loops of `body` call."""
    for name in ("step", "advance", "drain", "poll"):
        w(f"void {name}() {{}}")


def body(w, depth, vars_, ret=None, is_async=False):
    """A block of statements: assignments, calls, branches and loops, nested to `depth`."""
    n = R.randint(2, 5)
    for i in range(n):
        k = R.random()
        if depth > 0 and k < 0.22:
            w.open(f"if ({cond(vars_)}) {{")
            body(w, depth - 1, vars_, None, is_async)
            if R.random() < 0.4:
                w.close(f"}} else if ({cond(vars_)}) {{")
                w.ind += 1
                w(f"{R.choice(['log', 'emit', 'notify', 'track'])}('{R.choice(VERBS)} {R.randint(1, 99)}');")
            if R.random() < 0.5:
                w.close("} else {")
                w.ind += 1
                body(w, depth - 1, vars_, None, is_async)
            w.close()
        elif depth > 0 and k < 0.34:
            it = R.choice(["item", "entry", "line", "part", "element"])
            w.open(f"for (final {it} in {R.choice(['items', 'entries', 'values', 'pending', 'batch'])}) {{")
            w(f"if ({it} == null) continue;")
            body(w, depth - 1, vars_ + [it], None, is_async)
            w.close()
        elif depth > 0 and k < 0.40:
            w.open(f"for (var i = 0; i < {R.choice(['count', 'items.length', 'limit', 'buffer.length'])}; i++) {{")
            w(f"total += {R.choice(['i', 'weights[i]', 'items[i].length', 'buffer[i] & 0xff'])};")
            if depth > 1 and R.random() < 0.5:
                w(f"if (total > {R.randint(10, 5000)}) break;")
            w.close()
        elif depth > 0 and k < 0.46:
            w.open(f"while ({cond(vars_)}) {{")
            w(f"{'await ' if is_async else ''}{R.choice(['step', 'advance', 'drain', 'poll'])}();")
            w("retries++;")
            w.close()
        elif depth > 0 and k < 0.52:
            w.open("try {")
            w(f"{'await ' if is_async else ''}{R.choice(['_client', '_store', '_cache', 'service'])}."
              f"{R.choice(VERBS)}({R.choice(vars_)});")
            w.close(f"}} on {R.choice(['FormatException', 'StateError', 'TimeoutException', 'ArgumentError'])} catch (e) {{")
            w.ind += 1
            w(f"_error = 'Could not {R.choice(VERBS)}: $e';")
            if R.random() < 0.5:
                w("rethrow;")
            if R.random() < 0.5:
                w.close("} finally {")
                w.ind += 1
                w("_busy = false;")
            w.close()
        elif depth > 0 and k < 0.58:
            w.open(f"switch ({R.choice(['status', 'kind', 'mode', 'tag'])}) {{")
            for c in R.sample(["'open'", "'closed'", "'pending'", "1", "2", "3", "'draft'"], R.randint(2, 4)):
                w(f"  case {c}:")
                w(f"    {R.choice(['result', 'label', 'next'])} = {R.choice(['describe', 'format', 'lookup'])}({c});")
                w("    break;")
            w("  default:")
            w("    throw StateError('unexpected $status');")
            w.close()
        elif k < 0.66:
            v = R.choice(vars_)
            w(f"final {R.choice(['buffer', 'parts', 'names', 'chosen', 'visible'])}{i} = {v}"
              f".where((e) => e != null && e.toString().isNotEmpty)"
              f".map((e) => e.toString().trim())"
              f".toList(growable: false);")
        elif k < 0.72:
            w(f"final message = '{R.choice(VERBS)} ${{{R.choice(vars_)}}} in ${{elapsed.inMilliseconds}} ms';")
            w(f"log(message);")
        elif k < 0.78:
            w("final sink = StringBuffer()")
            w(f"  ..write('{R.choice(NOUNS)}')")
            w(f"  ..write(': ')")
            w(f"  ..writeAll({R.choice(vars_)}.toString().split(','), ', ');")
        elif k < 0.84:
            w(f"final lookup = <String, int>{{")
            w(f"  for (final k in keys) k: k.length,")
            w(f"  if (force) 'forced': 1,")
            w("};")
        elif k < 0.90 and is_async:
            w(f"final response = await {R.choice(['_client', '_api', 'gateway'])}.{R.choice(['get', 'post', 'put'])}("
              f"Uri.parse('$baseUrl/{R.choice(VERBS)}'), headers: _headers);")
        else:
            w(f"{R.choice(['count', 'total', 'retries', 'index'])} {R.choice(['+=', '-=', '='])} "
              f"{R.choice(vars_)}.hashCode % {R.randint(2, 97)};")
    if ret is not None:
        w(f"return {ret};")


def model(w, name, fields):
    w(f"/// A {snake(name).replace('_', ' ')} as the service stores it.")
    w("@immutable")
    w.open(f"class {name} {{")
    for f, t in fields:
        w(f"final {t[0]} {f};")
    w("")
    w.open(f"const {name}({{")
    for f, t in fields:
        w(("required " if t[0].endswith("?") is False and t[1] is None else "") + f"this.{f}"
          + (f" = {t[1]}" if t[1] is not None and not t[0].endswith("?") else "") + ",")
    w.close("});")
    w("")
    w.open(f"factory {name}.fromJson(Map<String, dynamic> json) {{")
    w.open(f"return {name}(")
    for f, t in fields:
        w(f"{f}: {t[2].format(k=snake(f))},")
    w.close(");")
    w.close()
    w("")
    w.open("Map<String, dynamic> toJson() => {")
    for f, t in fields:
        conv = t[3].format(f=f)
        if t[0] == "DateTime?":
            conv = f"{f}?.toIso8601String()"
        w(f"'{snake(f)}': {conv},")
    w.close("};")
    w("")
    w.open(f"{name} copyWith({{")
    for f, t in fields:
        w(f"{t[0].rstrip('?')}? {f},")
    w.close("}) {")
    w.ind += 1
    w.open(f"return {name}(")
    for f, t in fields:
        w(f"{f}: {f} ?? this.{f},")
    w.close(");")
    w.close()
    w("")
    w("@override")
    w.open("bool operator ==(Object other) {")
    w("if (identical(this, other)) return true;")
    w(f"return other is {name} &&")
    for i, (f, t) in enumerate(fields):
        end = ";" if i == len(fields) - 1 else " &&"
        if t[0].startswith("List"):
            w(f"    listEquals(other.{f}, {f}){end}")
        elif t[0].startswith("Map"):
            w(f"    mapEquals(other.{f}, {f}){end}")
        else:
            w(f"    other.{f} == {f}{end}")
    w.close()
    w("")
    w("@override")
    w(f"int get hashCode => Object.hashAll([{', '.join(f for f, _ in fields)}]);")
    w("")
    w("@override")
    w(f"String toString() => '{name}(" + ", ".join(f"{f}: ${f}" for f, _ in fields[:3]) + ")';")
    w.close()


def enum_with_members(w, name):
    vals = R.sample(["draft", "pending", "active", "paused", "completed", "failed", "archived", "expired"], 4)
    w(f"enum {name}Status {{")
    for i, v in enumerate(vals):
        w(f"  {v}('{v.capitalize()}', {i})" + (";" if i == len(vals) - 1 else ","))
    w("")
    w(f"  const {name}Status(this.label, this.rank);")
    w("")
    w("  final String label;")
    w("  final int rank;")
    w("")
    w(f"  bool get isTerminal => this == {name}Status.{vals[-1]} || this == {name}Status.{vals[-2]};")
    w("")
    w(f"  static {name}Status parse(String? text) {{")
    w(f"    for (final s in {name}Status.values) {{")
    w("      if (s.name == text || s.label == text) return s;")
    w("    }")
    w(f"    return {name}Status.{vals[0]};")
    w("  }")
    w("}")


def extension(w, name):
    w(f"extension {name}ListX on Iterable<{name}> {{")
    w(f"  List<{name}> sortedBy<K extends Comparable<K>>(K Function({name} e) key) {{")
    w(f"    final copy = toList();")
    w("    copy.sort((a, b) => key(a).compareTo(key(b)));")
    w("    return copy;")
    w("  }")
    w("")
    w(f"  Map<K, List<{name}>> groupBy<K>(K Function({name} e) key) {{")
    w(f"    final groups = <K, List<{name}>>{{}};")
    w("    for (final e in this) {")
    w(f"      (groups[key(e)] ??= <{name}>[]).add(e);")
    w("    }")
    w("    return groups;")
    w("  }")
    w("}")


def repository(w, name, fields):
    v = lower1(name)
    w(f"abstract class {name}Repository {{")
    w(f"  Future<List<{name}>> fetchAll({{int page = 0, int pageSize = 50}});")
    w(f"  Future<{name}?> find(String id);")
    w(f"  Future<void> save({name} {v});")
    w(f"  Stream<{name}> watch(String id);")
    w("}")
    w("")
    w.open(f"class Http{name}Repository implements {name}Repository {{")
    w(f"Http{name}Repository(this._client, {{required this.baseUrl, this.maxRetries = 3}});")
    w("")
    w("final http.Client _client;")
    w("final String baseUrl;")
    w("final int maxRetries;")
    w(f"final _cache = <String, {name}>{{}};")
    w("")
    w("Map<String, String> get _headers => const {'Accept': 'application/json'};")
    w("")
    w("@override")
    w.open(f"Future<List<{name}>> fetchAll({{int page = 0, int pageSize = 50}}) async {{")
    w(f"final uri = Uri.parse('$baseUrl/{snake(name)}s?page=$page&size=$pageSize');")
    w("var retries = 0;")
    w.open("while (true) {")
    w.open("try {")
    w("final response = await _client.get(uri, headers: _headers).timeout(const Duration(seconds: 10));")
    w.open("if (response.statusCode == 200) {")
    w("final decoded = jsonDecode(response.body) as List<dynamic>;")
    w(f"return decoded.map((e) => {name}.fromJson(e as Map<String, dynamic>)).toList();")
    w.close("}")
    w.open("if (response.statusCode >= 500 && retries < maxRetries) {")
    w("retries++;")
    w("await Future<void>.delayed(Duration(milliseconds: 200 * (1 << retries)));")
    w("continue;")
    w.close()
    w(f"throw {name}Exception('fetch failed: ${{response.statusCode}}');")
    w.close("} on TimeoutException {")
    w.ind += 1
    w(f"if (++retries > maxRetries) rethrow;")
    w.close()
    w.close()
    w.close()
    w("")
    w("@override")
    w.open(f"Future<{name}?> find(String id) async {{")
    w("final cached = _cache[id];")
    w("if (cached != null) return cached;")
    w(f"final response = await _client.get(Uri.parse('$baseUrl/{snake(name)}s/$id'), headers: _headers);")
    w("if (response.statusCode == 404) return null;")
    w(f"final found = {name}.fromJson(jsonDecode(response.body) as Map<String, dynamic>);")
    w("_cache[id] = found;")
    w("return found;")
    w.close()
    w("")
    w("@override")
    w.open(f"Future<void> save({name} {v}) async {{")
    w(f"final response = await _client.put(")
    w(f"  Uri.parse('$baseUrl/{snake(name)}s'),")
    w("  headers: {..._headers, 'Content-Type': 'application/json'},")
    w(f"  body: jsonEncode({v}.toJson()),")
    w(");")
    w.open("if (response.statusCode != 200 && response.statusCode != 204) {")
    w(f"throw {name}Exception('save failed: ${{response.body}}');")
    w.close()
    w.close()
    w("")
    w("@override")
    w.open(f"Stream<{name}> watch(String id) async* {{")
    w(f"{name}? last;")
    w.open("while (true) {")
    w("final current = await find(id);")
    w("if (current != null && current != last) {")
    w("  last = current;")
    w("  yield current;")
    w("}")
    w("await Future<void>.delayed(const Duration(seconds: 5));")
    w("_cache.remove(id);")
    w.close()
    w.close()
    w.close()
    w("")
    w(f"class {name}Exception implements Exception {{")
    w(f"  const {name}Exception(this.message);")
    w("  final String message;")
    w("")
    w("  @override")
    w(f"  String toString() => '{name}Exception: $message';")
    w("}")


def controller(w, name, fields):
    v = lower1(name)
    w.open(f"class {name}Controller extends ChangeNotifier {{")
    w(f"{name}Controller(this._repository);")
    w("")
    w(f"final {name}Repository _repository;")
    w(f"List<{name}> _items = const [];")
    w("bool _busy = false;")
    w("String? _error;")
    w("String _query = '';")
    w("")
    w(f"List<{name}> get items => List.unmodifiable(_items);")
    w("bool get busy => _busy;")
    w("String? get error => _error;")
    w("")
    w(f"List<{name}> get visible {{")
    w("  if (_query.isEmpty) return items;")
    w("  final q = _query.toLowerCase();")
    w("  return _items.where((e) => e.toString().toLowerCase().contains(q)).toList();")
    w("}")
    w("")
    w("set query(String value) {")
    w("  if (value == _query) return;")
    w("  _query = value;")
    w("  notifyListeners();")
    w("}")
    for verb in R.sample(VERBS, R.randint(3, 6)):
        w("")
        params = R.choice(["", f"{name} {v}", "String id, {bool force = false}", "int limit, [int? offset]",
                           f"List<{name}> incoming"])
        w.open(f"Future<void> {verb}{name}({params}) async {{")
        w("if (_busy) return;")
        w("_busy = true;")
        w("notifyListeners();")
        w("var retries = 0, total = 0, count = 0, index = 0;")
        w("const maxRetries = 3, limit = 100;")
        w("final items = _items, entries = _items, values = _items, pending = <" + name + ">[], batch = _items;")
        w("final elapsed = Stopwatch()..start();")
        body(w, R.randint(1, 3), ["items", "pending", "count", "_query"], None, True)
        w("_busy = false;")
        w("notifyListeners();")
        w.close()
    w("")
    w("void log(String message) => debugPrint(message);")
    loop_steps(w)
    w.close()


def widget(w, name, fields):
    v = lower1(name)
    w.open(f"class {name}ListPage extends StatefulWidget {{")
    w(f"const {name}ListPage({{super.key, required this.controller, this.onSelected}});")
    w("")
    w(f"final {name}Controller controller;")
    w(f"final void Function({name} {v})? onSelected;")
    w("")
    w("@override")
    w(f"State<{name}ListPage> createState() => _{name}ListPageState();")
    w.close()
    w("")
    w.open(f"class _{name}ListPageState extends State<{name}ListPage> {{")
    w("final _search = TextEditingController();")
    w("late final ScrollController _scroll;")
    w("")
    w("@override")
    w.open("void initState() {")
    w("super.initState();")
    w("_scroll = ScrollController()..addListener(_onScroll);")
    w("widget.controller.addListener(_changed);")
    w.close()
    w("")
    w("@override")
    w.open("void dispose() {")
    w("widget.controller.removeListener(_changed);")
    w("_scroll.dispose();")
    w("_search.dispose();")
    w("super.dispose();")
    w.close()
    w("")
    w("void _changed() => setState(() {});")
    w("")
    w.open("void _onScroll() {")
    w("if (_scroll.position.pixels > _scroll.position.maxScrollExtent - 200 && !widget.controller.busy) {")
    w(f"  widget.controller.refresh{name}();")
    w("}")
    w.close()
    w("")
    w("@override")
    w.open("Widget build(BuildContext context) {")
    w("final theme = Theme.of(context);")
    w("final items = widget.controller.visible;")
    w.open("return Scaffold(")
    w.open("appBar: AppBar(")
    w(f"title: const Text('{name}s'),")
    w("actions: [")
    w("  IconButton(")
    w("    icon: const Icon(Icons.refresh),")
    w(f"    onPressed: widget.controller.busy ? null : () => widget.controller.refresh{name}(),")
    w("  ),")
    w("],")
    w.close("),")
    w.open("body: Column(")
    w.open("children: [")
    w.open("Padding(")
    w("padding: const EdgeInsets.all(12),")
    w.open("child: TextField(")
    w("controller: _search,")
    w("decoration: const InputDecoration(prefixIcon: Icon(Icons.search), hintText: 'Search'),")
    w("onChanged: (text) => widget.controller.query = text,")
    w.close("),")
    w.close("),")
    w("if (widget.controller.error != null)")
    w("  MaterialBanner(content: Text(widget.controller.error!), actions: const [SizedBox.shrink()]),")
    w.open("Expanded(")
    w.open("child: items.isEmpty")
    w("? Center(child: Text(widget.controller.busy ? 'Loading…' : 'Nothing here yet', style: theme.textTheme.bodyLarge))")
    w(": ListView.separated(")
    w("    controller: _scroll,")
    w("    itemCount: items.length,")
    w("    separatorBuilder: (_, __) => const Divider(height: 1),")
    w("    itemBuilder: (context, index) => _tile(context, items[index]),")
    w("  ),")
    w.ind -= 1
    w.close("),")
    w.close("],")
    w.close("),")
    w.close(");")
    w.close()
    w("")
    w.open(f"Widget _tile(BuildContext context, {name} {v}) {{")
    f0 = fields[0][0]
    w.open("return ListTile(")
    w(f"title: Text('${{{v}.{f0}}}'),")
    w(f"subtitle: Text({v}.toString(), maxLines: 2, overflow: TextOverflow.ellipsis),")
    w(f"trailing: {v}.hashCode.isEven ? const Icon(Icons.star) : null,")
    w.open("onTap: () {")
    w(f"widget.onSelected?.call({v});")
    w(f"Navigator.of(context).pushNamed('/{snake(name)}', arguments: {v});")
    w.close("},")
    w.close(");")
    w.close()
    w.close()


def helpers(w, name):
    w(f"final _codePattern = RegExp(r'^[A-Z]{{2,4}}-\\d{{3,8}}$');")
    w("")
    w(f"String? validate{name}Code(String? value) {{")
    w("  if (value == null || value.trim().isEmpty) return 'Required';")
    w("  if (!_codePattern.hasMatch(value.trim())) return 'Use letters, a dash and digits';")
    w("  return null;")
    w("}")
    w("")
    w("String formatAmount(num amount, {String currency = 'EUR', int decimals = 2}) {")
    w("  final negative = amount < 0;")
    w("  final fixed = amount.abs().toStringAsFixed(decimals);")
    w("  final parts = fixed.split('.');")
    w("  final whole = StringBuffer();")
    w("  for (var i = 0; i < parts[0].length; i++) {")
    w("    if (i > 0 && (parts[0].length - i) % 3 == 0) whole.write(',');")
    w("    whole.write(parts[0][i]);")
    w("  }")
    w("  final text = parts.length > 1 ? '$whole.${parts[1]}' : '$whole';")
    w("  return '${negative ? '-' : ''}$text $currency';")
    w("}")
    w("")
    w("Duration parseDuration(String text) {")
    w("  var total = Duration.zero;")
    w("  for (final m in RegExp(r'(\\d+)([hms])').allMatches(text)) {")
    w("    final n = int.parse(m.group(1)!);")
    w("    switch (m.group(2)) {")
    w("      case 'h':")
    w("        total += Duration(hours: n);")
    w("        break;")
    w("      case 'm':")
    w("        total += Duration(minutes: n);")
    w("        break;")
    w("      default:")
    w("        total += Duration(seconds: n);")
    w("    }")
    w("  }")
    w("  return total;")
    w("}")


def sample_value(type_name, date):
    """A literal of `type_name` for a test's sample; `date` stands for a DateTime."""
    return {"String": "'x'", "int": "1", "double": "1.5", "bool": "true", "DateTime": date,
            "List<String>": "['a', 'b']", "Map<String, int>": "{'a': 1}", "String?": "'y'", "int?": "2"}[type_name]


def app_test(w, name, fields):
    v = lower1(name)
    w("void main() {")
    w(f"  group('{name}', () {{")
    w(f"    late {name} {v};")
    w("")
    w("    setUp(() {")
    w(f"      {v} = {name}.fromJson(sample{name}Json());")
    w("    });")
    w("")
    w("    test('round-trips through JSON', () {")
    w(f"      expect({name}.fromJson({v}.toJson()), equals({v}));")
    w("    });")
    w("")
    w("    test('copyWith keeps the other fields', () {")
    w(f"      final copy = {v}.copyWith();")
    w(f"      expect(copy, equals({v}));")
    w(f"      expect(copy.hashCode, {v}.hashCode);")
    w("    });")
    for f, t in fields[:R.randint(1, 4)]:
        w("")
        w(f"    test('reads {snake(f)}', () {{")
        w(f"      final json = sample{name}Json();")
        w(f"      expect({name}.fromJson(json).{f}, isNotNull);")
        w("    });")
    w("  });")
    w("")
    w(f"  group('{name}Controller', () {{")
    w("    test('starts idle', () {")
    w(f"      final c = {name}Controller(Fake{name}Repository());")
    w("      expect(c.busy, isFalse);")
    w("      expect(c.items, isEmpty);")
    w("    });")
    w("")
    w("    test('filters by query', () async {")
    w(f"      final c = {name}Controller(Fake{name}Repository());")
    w(f"      await c.refresh{name}();")
    w("      c.query = 'zzz';")
    w("      expect(c.visible, isEmpty);")
    w("    });")
    w("  });")
    w("}")
    w("")
    w(f"Map<String, dynamic> sample{name}Json() => {{")
    for f, t in fields:
        sample = sample_value(t[0], "'2024-01-02T03:04:05Z'")
        w(f"      '{snake(f)}': {sample},")
    w("    };")
    w("")
    w(f"class Fake{name}Repository implements {name}Repository {{")
    w(f"  final _store = <String, {name}>{{}};")
    w("")
    w("  @override")
    w(f"  Future<List<{name}>> fetchAll({{int page = 0, int pageSize = 50}}) async => _store.values.toList();")
    w("")
    w("  @override")
    w(f"  Future<{name}?> find(String id) async => _store[id];")
    w("")
    w("  @override")
    w(f"  Future<void> save({name} {v}) async {{")
    w(f"    _store['${{_store.length}}'] = {v};")
    w("  }")
    w("")
    w("  @override")
    w(f"  Stream<{name}> watch(String id) => Stream.fromIterable([if (_store[id] != null) _store[id]!]);")
    w("}")


# ---- library style ----

def codec(w, name, fields):
    v = lower1(name)
    tags = {f: i + 1 for i, (f, _) in enumerate(fields)}
    w(f"/// Writes and reads a {snake(name).replace('_', ' ')} as tagged fields: a tag byte, then the value.")
    w.open(f"class {name}Codec extends Codec<{name}, Uint8List> {{")
    w(f"const {name}Codec();")
    w("")
    w("@override")
    w(f"Converter<{name}, Uint8List> get encoder => const _{name}Encoder();")
    w("")
    w("@override")
    w(f"Converter<Uint8List, {name}> get decoder => const _{name}Decoder();")
    w.close()
    w("")
    w.open(f"class _{name}Encoder extends Converter<{name}, Uint8List> {{")
    w(f"const _{name}Encoder();")
    w("")
    w("@override")
    w.open(f"Uint8List convert({name} input) {{")
    w("final out = BytesBuilder(copy: false);")
    for f, t in fields:
        tag = tags[f]
        base = t[0].rstrip("?")
        nullable = t[0].endswith("?")
        pre = f"final {f} = input.{f};\n" if nullable else ""
        if pre:
            w(pre.rstrip())
            w.open(f"if ({f} != null) {{")
        ref = f if nullable else f"input.{f}"
        if base == "String":
            w(f"_writeString(out, {tag}, {ref});")
        elif base in ("int",):
            w(f"_writeInt(out, {tag}, {ref});")
        elif base == "double":
            w(f"out.addByte({tag});")
            w(f"out.add((ByteData(8)..setFloat64(0, {ref}, Endian.little)).buffer.asUint8List());")
        elif base == "bool":
            w(f"out..addByte({tag})..addByte({ref} ? 1 : 0);")
        elif base == "DateTime":
            w(f"_writeInt(out, {tag}, {ref}.microsecondsSinceEpoch);")
        elif base.startswith("List"):
            w(f"_writeInt(out, {tag}, {ref}.length);")
            w(f"for (final s in {ref}) {{")
            w(f"  _writeString(out, 0, s);")
            w("}")
        else:
            w(f"_writeInt(out, {tag}, {ref}.length);")
            w(f"{ref}.forEach((k, v) {{")
            w("  _writeString(out, 0, k);")
            w("  _writeInt(out, 0, v);")
            w("});")
        if pre:
            w.close()
    w("return out.takeBytes();")
    w.close()
    w.close()
    w("")
    w.open(f"class _{name}Decoder extends Converter<Uint8List, {name}> {{")
    w(f"const _{name}Decoder();")
    w("")
    w("@override")
    w.open(f"{name} convert(Uint8List input) {{")
    w("final reader = _Reader(input);")
    for f, t in fields:
        base = t[0].rstrip("?")
        w(f"{base}? {f};")
    w.open("while (!reader.done) {")
    w("final tag = reader.byte();")
    w.open("switch (tag) {")
    for f, t in fields:
        base = t[0].rstrip("?")
        w(f"case {tags[f]}:")
        reads = {"String": "reader.string()", "int": "reader.varint()", "double": "reader.float64()",
                 "bool": "reader.byte() != 0",
                 "DateTime": "DateTime.fromMicrosecondsSinceEpoch(reader.varint())",
                 "List<String>": "[for (var n = reader.varint(); n > 0; n--) reader.string()]",
                 "Map<String, int>": "{for (var n = reader.varint(); n > 0; n--) reader.string(): reader.varint()}"}[base]
        w(f"  {f} = {reads};")
        w("  break;")
    w("default:")
    w(f"  throw FormatException('unknown {snake(name)} tag $tag', input, reader.offset);")
    w.close()
    w.close()
    w.open(f"return {name}(")
    for f, t in fields:
        if t[0].endswith("?"):
            w(f"{f}: {f},")
        elif t[1] is None:
            w(f"{f}: {f} ?? (throw const FormatException('missing {snake(f)}')),")
        else:
            w(f"{f}: {f} ?? {t[1]},")
    w.close(");")
    w.close()
    w.close()


def reader_and_writers(w):
    w("void _writeInt(BytesBuilder out, int tag, int value) {")
    w("  if (tag != 0) out.addByte(tag);")
    w("  var v = value;")
    w("  while (v >= 0x80 || v < 0) {")
    w("    out.addByte((v & 0x7f) | 0x80);")
    w("    v = (v >> 7) & 0x01ffffffffffffff;")
    w("  }")
    w("  out.addByte(v);")
    w("}")
    w("")
    w("void _writeString(BytesBuilder out, int tag, String value) {")
    w("  final bytes = utf8.encode(value);")
    w("  _writeInt(out, tag, bytes.length);")
    w("  out.add(bytes);")
    w("}")
    w("")
    w("class _Reader {")
    w("  _Reader(this._bytes);")
    w("")
    w("  final Uint8List _bytes;")
    w("  int offset = 0;")
    w("")
    w("  bool get done => offset >= _bytes.length;")
    w("")
    w("  int byte() {")
    w("    if (done) throw RangeError.index(offset, _bytes, 'offset');")
    w("    return _bytes[offset++];")
    w("  }")
    w("")
    w("  int varint() {")
    w("    var result = 0, shift = 0;")
    w("    while (true) {")
    w("      final b = byte();")
    w("      result |= (b & 0x7f) << shift;")
    w("      if (b & 0x80 == 0) return result;")
    w("      shift += 7;")
    w("      if (shift > 63) throw const FormatException('varint too long');")
    w("    }")
    w("  }")
    w("")
    w("  double float64() {")
    w("    final value = ByteData.sublistView(_bytes, offset, offset + 8).getFloat64(0, Endian.little);")
    w("    offset += 8;")
    w("    return value;")
    w("  }")
    w("")
    w("  String string() {")
    w("    final length = varint();")
    w("    final text = utf8.decode(Uint8List.sublistView(_bytes, offset, offset + length));")
    w("    offset += length;")
    w("    return text;")
    w("  }")
    w("}")


def stream_stage(w, name):
    v = lower1(name)
    w(f"typedef {name}Handler = FutureOr<void> Function({name} {v}, StageContext context);")
    w("")
    w.open(f"class {name}Pipeline with Loggable {{")
    w(f"{name}Pipeline({{this.batchSize = 32, Duration? flushEvery}})")
    w("    : flushEvery = flushEvery ?? const Duration(milliseconds: 250),")
    w("      assert(batchSize > 0);")
    w("")
    w("final int batchSize;")
    w("final Duration flushEvery;")
    w(f"final List<{name}Handler> _handlers = [];")
    w("int _processed = 0;")
    w("")
    w("int get processed => _processed;")
    w("")
    w(f"void use({name}Handler handler) => _handlers.add(handler);")
    w("")
    w.open(f"Stream<List<{name}>> batches(Stream<{name}> input) async* {{")
    w(f"var pending = <{name}>[];")
    w("var last = DateTime.now();")
    w.open(f"await for (final {v} in input) {{")
    w(f"pending.add({v});")
    w("final now = DateTime.now();")
    w.open("if (pending.length >= batchSize || now.difference(last) > flushEvery) {")
    w("yield pending;")
    w(f"pending = <{name}>[];")
    w("last = now;")
    w.close()
    w.close()
    w("if (pending.isNotEmpty) yield pending;")
    w.close()
    w("")
    w.open(f"Future<int> run(Stream<{name}> input, {{bool stopOnError = false}}) async {{")
    w("final context = StageContext();")
    w.open("await for (final batch in batches(input)) {")
    w.open(f"for (final {v} in batch) {{")
    w.open("for (final handler in _handlers) {")
    w.open("try {")
    w(f"await handler({v}, context);")
    w.close("} catch (e, stack) {")
    w.ind += 1
    w("log('handler failed: $e', stack: stack);")
    w("if (stopOnError) rethrow;")
    w("context.failures++;")
    w.close()
    w.close()
    w("_processed++;")
    w.close()
    w("if (context.cancelled) break;")
    w.close()
    w("return context.failures;")
    w.close()
    w.close()


def router(w, name):
    w(f"typedef Handler = Future<Response> Function(Request request, Map<String, String> params);")
    w("")
    w.open(f"class {name}Router {{")
    w("final _routes = <_Route>[];")
    w("Handler? notFound;")
    w("")
    for m in ["get", "post", "put", "delete"]:
        w(f"void {m}(String pattern, Handler handler) => _routes.add(_Route('{m.upper()}', pattern, handler));")
    w("")
    w.open("Future<Response> call(Request request) async {")
    w.open("for (final route in _routes) {")
    w("if (route.method != request.method) continue;")
    w("final params = route.match(request.url.path);")
    w("if (params == null) continue;")
    w.open("try {")
    w("return await route.handler(request, params);")
    w.close("} on FormatException catch (e) {")
    w.ind += 1
    w("return Response(400, body: e.message);")
    w.close("} on StateError catch (e) {")
    w.ind += 1
    w("return Response(409, body: e.message);")
    w.close()
    w.close()
    w("final fallback = notFound;")
    w("return fallback != null ? fallback(request, const {}) : Response(404, body: 'no route');")
    w.close()
    w.close()
    w("")
    w("class _Route {")
    w("  _Route(this.method, String pattern, this.handler) : _segments = pattern.split('/');")
    w("")
    w("  final String method;")
    w("  final Handler handler;")
    w("  final List<String> _segments;")
    w("")
    w("  Map<String, String>? match(String path) {")
    w("    final parts = path.split('/');")
    w("    if (parts.length != _segments.length) return null;")
    w("    final params = <String, String>{};")
    w("    for (var i = 0; i < parts.length; i++) {")
    w("      final s = _segments[i];")
    w("      if (s.startsWith(':')) {")
    w("        params[s.substring(1)] = Uri.decodeComponent(parts[i]);")
    w("      } else if (s != parts[i]) {")
    w("        return null;")
    w("      }")
    w("    }")
    w("    return params;")
    w("  }")
    w("}")


def state_machine(w, name):
    states = R.sample(["idle", "connecting", "connected", "authenticating", "ready", "draining", "closed",
                       "failed"], 5)
    events = R.sample(["open", "ack", "login", "ping", "timeout", "error", "close", "reset"], 4)
    w(f"enum {name}State {{ {', '.join(states)} }}")
    w("")
    w(f"enum {name}Event {{ {', '.join(events)} }}")
    w("")
    w.open(f"class {name}Machine {{")
    w(f"{name}Machine([this._state = {name}State.{states[0]}]);")
    w("")
    w(f"{name}State _state;")
    w(f"final _changes = StreamController<{name}State>.broadcast();")
    w("int _attempts = 0;")
    w("")
    w(f"{name}State get state => _state;")
    w(f"Stream<{name}State> get changes => _changes.stream;")
    w("")
    w.open(f"bool fire({name}Event event) {{")
    w(f"final {name}State? next;")
    w.open("switch (_state) {")
    for s in states:
        w(f"case {name}State.{s}:")
        e1, e2 = R.sample(events, 2)
        t1, t2 = R.sample(states, 2)
        w(f"  if (event == {name}Event.{e1}) {{")
        w(f"    next = {name}State.{t1};")
        w(f"  }} else if (event == {name}Event.{e2} && _attempts < 3) {{")
        w("    _attempts++;")
        w(f"    next = {name}State.{t2};")
        w("  } else {")
        w("    next = null;")
        w("  }")
        w("  break;")
    w.close()
    w("if (next == null || next == _state) return false;")
    w("_state = next;")
    w("_changes.add(next);")
    w("return true;")
    w.close()
    w("")
    w("Future<void> close() => _changes.close();")
    w.close()


def mixin_and_context(w):
    w("mixin Loggable {")
    w("  final _log = <String>[];")
    w("")
    w("  List<String> get logged => List.unmodifiable(_log);")
    w("")
    w("  void log(String message, {StackTrace? stack}) {")
    w("    final line = '${DateTime.now().toIso8601String()} $message';")
    w("    _log.add(stack == null ? line : '$line\\n$stack');")
    w("    if (_log.length > 1000) _log.removeRange(0, _log.length - 1000);")
    w("  }")
    w("}")
    w("")
    w("class StageContext {")
    w("  int failures = 0;")
    w("  bool cancelled = false;")
    w("  final Map<String, Object?> values = {};")
    w("")
    w("  T? read<T>(String key) {")
    w("    final value = values[key];")
    w("    return value is T ? value : null;")
    w("  }")
    w("}")


def generic_container(w, name):
    w.open(f"class {name}Index<K extends Comparable<K>, V> extends Iterable<MapEntry<K, V>> {{")
    w(f"final List<K> _keys = [];")
    w(f"final List<V> _values = [];")
    w("")
    w("int _find(K key) {")
    w("  var lo = 0, hi = _keys.length;")
    w("  while (lo < hi) {")
    w("    final mid = (lo + hi) >> 1;")
    w("    final c = _keys[mid].compareTo(key);")
    w("    if (c == 0) return mid;")
    w("    if (c < 0) {")
    w("      lo = mid + 1;")
    w("    } else {")
    w("      hi = mid;")
    w("    }")
    w("  }")
    w("  return -(lo + 1);")
    w("}")
    w("")
    w("V? operator [](K key) {")
    w("  final i = _find(key);")
    w("  return i >= 0 ? _values[i] : null;")
    w("}")
    w("")
    w("void operator []=(K key, V value) {")
    w("  final i = _find(key);")
    w("  if (i >= 0) {")
    w("    _values[i] = value;")
    w("    return;")
    w("  }")
    w("  final at = -i - 1;")
    w("  _keys.insert(at, key);")
    w("  _values.insert(at, value);")
    w("}")
    w("")
    w("V? remove(K key) {")
    w("  final i = _find(key);")
    w("  if (i < 0) return null;")
    w("  _keys.removeAt(i);")
    w("  return _values.removeAt(i);")
    w("}")
    w("")
    w("Iterable<V> range(K from, K to) sync* {")
    w("  var i = _find(from);")
    w("  if (i < 0) i = -i - 1;")
    w("  for (; i < _keys.length && _keys[i].compareTo(to) < 0; i++) {")
    w("    yield _values[i];")
    w("  }")
    w("}")
    w("")
    w("@override")
    w("Iterator<MapEntry<K, V>> get iterator =>")
    w("    Iterable<int>.generate(_keys.length, (i) => i).map((i) => MapEntry(_keys[i], _values[i])).iterator;")
    w("")
    w("@override")
    w("int get length => _keys.length;")
    w.close()


def service(w, name, fields):
    v = lower1(name)
    w.open(f"class {name}Service with Loggable {{")
    w(f"{name}Service(this._store, {{Clock? clock}}) : _clock = clock ?? const Clock();")
    w("")
    w(f"final {name}Store _store;")
    w("final Clock _clock;")
    w("String? _error;")
    w("bool _busy = false;")
    for verb in R.sample(VERBS, R.randint(3, 6)):
        w("")
        ps = R.choice([f"{name} {v}", "String id", "Iterable<String> ids, {Duration? within}", "int limit",
                       f"{name} {v}, {{bool dryRun = false}}"])
        w.open(f"Future<bool> {verb}({ps}) async {{")
        w("var retries = 0, total = 0, count = 0, index = 0;")
        w("const maxRetries = 5, limit = 64;")
        w("final items = await _store.all(), entries = items, values = items, pending = items, batch = items;")
        w("final elapsed = _clock.stopwatch();")
        body(w, R.randint(1, 3), ["items", "pending", "count"], "retries < maxRetries", True)
        w.close()
    w("")
    loop_steps(w)
    w.close()


def lib_test(w, name, fields):
    v = lower1(name)
    w("void main() {")
    w(f"  group('{name}Codec', () {{")
    w(f"    const codec = {name}Codec();")
    w("")
    w("    test('round-trips', () {")
    w(f"      final {v} = sample{name}();")
    w(f"      expect(codec.decode(codec.encode({v})), equals({v}));")
    w("    });")
    w("")
    w("    test('rejects an unknown tag', () {")
    w("      expect(() => codec.decode(Uint8List.fromList([0x7f, 1])), throwsFormatException);")
    w("    });")
    w("")
    w("    test('rejects a truncated varint', () {")
    w("      expect(() => codec.decode(Uint8List.fromList([2, 0x80])), throwsA(isA<RangeError>()));")
    w("    });")
    w("  });")
    w("")
    w(f"  group('{name}Machine', () {{")
    w(f"    late {name}Machine machine;")
    w("")
    w("    setUp(() {")
    w(f"      machine = {name}Machine();")
    w("    });")
    w("")
    w("    tearDown(() async {")
    w("      await machine.close();")
    w("    });")
    w("")
    w("    test('ignores events without a transition', () {")
    w("      final before = machine.state;")
    w(f"      for (final e in {name}Event.values) {{")
    w("        machine.fire(e);")
    w("      }")
    w("      expect(machine.state, isNot(equals(null)));")
    w("      expect(before, isNotNull);")
    w("    });")
    w("  });")
    w("}")
    w("")
    w(f"{name} sample{name}() => {name}(")
    for f, t in fields:
        sample = sample_value(t[0], "DateTime.utc(2024, 1, 2)")
        w(f"      {f}: {sample},")
    w("    );")


def imports(w, style_, kind):
    if style_ == "app":
        w("import 'dart:async';")
        w("import 'dart:convert';")
        w("")
        if kind in ("widget", "controller"):
            w("import 'package:flutter/material.dart';")
        if kind == "model":
            w("import 'package:flutter/foundation.dart';")
        if kind == "repository":
            w("import 'package:http/http.dart' as http;")
        if kind == "test":
            w("import 'package:flutter_test/flutter_test.dart';")
    else:
        w("import 'dart:async';")
        w("import 'dart:convert';")
        w("import 'dart:typed_data';")
        w("")
        if kind == "test":
            w("import 'package:test/test.dart';")
        if kind == "router":
            w("import 'package:shelf/shelf.dart';")
    w("")


os.makedirs(out, exist_ok=True)
written = 0
nouns = NOUNS[:]
R.shuffle(nouns)
i = 0
while written < target:
    name = nouns[i % len(nouns)] + ("" if i < len(nouns) else str(i // len(nouns) + 1))
    i += 1
    fields = fields_for(R.randint(3, 8))
    if style == "app":
        parts = {
            "model": lambda w: (model(w, name, fields), w(""), enum_with_members(w, name), w(""), extension(w, name)),
            "repository": lambda w: repository(w, name, fields),
            "controller": lambda w: controller(w, name, fields),
            "widget": lambda w: widget(w, name, fields),
            "helpers": lambda w: helpers(w, name),
            "test": lambda w: app_test(w, name, fields),
        }
        folder = {"model": "lib/models", "repository": "lib/data", "controller": "lib/state",
                  "widget": "lib/ui", "helpers": "lib/util", "test": "test"}
    else:
        parts = {
            "codec": lambda w: (codec(w, name, fields), w(""), reader_and_writers(w)),
            "pipeline": lambda w: (stream_stage(w, name), w(""), mixin_and_context(w)),
            "router": lambda w: router(w, name),
            "machine": lambda w: state_machine(w, name),
            "index": lambda w: generic_container(w, name),
            "service": lambda w: service(w, name, fields),
            "test": lambda w: lib_test(w, name, fields),
        }
        folder = {"codec": "lib/src/codec", "pipeline": "lib/src/pipeline", "router": "lib/src/http",
                  "machine": "lib/src/state", "index": "lib/src/collection", "service": "lib/src/service",
                  "test": "test"}
    for kind, make in parts.items():
        w = W()
        w("// Copyright (c) 2024, the project authors. Use of this source code is governed by a")
        w("// BSD-style license that can be found in the LICENSE file.")
        w("")
        imports(w, style, kind)
        make(w)
        d = os.path.join(out, folder[kind])
        os.makedirs(d, exist_ok=True)
        suffix = "_test" if kind == "test" else ("" if kind in ("model",) else "_" + kind)
        p = os.path.join(d, snake(name) + suffix + ".dart")
        text = w.text()
        with open(p, "w") as fh:
            fh.write(text)
        written += text.count("\n")
print(written, "lines in", out)
