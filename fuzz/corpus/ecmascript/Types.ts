function f<T extends Base, K = keyof T>(a: Map<string, Array<number>>, { b, c = 2 }: Opts, ...rest: any[]): Promise<T[]> {
  for (const [k, v] of Object.entries(a)) { if (k && v || !rest) { while (b) b--; } else if (c) { c = a ?? b; } }
  switch (x) { case 1: return; default: throw new Error('x'); }
}
class A extends B { get v() { return 1; } h = (e) => { }; static m(y) { do { y++; } while (y < 3); } }
