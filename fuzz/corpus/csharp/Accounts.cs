using System;
using System.Collections.Generic;

namespace Bank.Core
{
    public class Account : IDisposable
    {
        private readonly List<decimal> entries = new List<decimal>();
        private int count;

        public Account()
        {
            count = 0;
        }

        static Account() { Log("loaded"); }

        ~Account() { }

        public int Size() => count;

        [Obsolete]
        public static
        decimal
        Balance(IEnumerable<decimal> values, string label = "total")
        {
            decimal sum = 0;
            foreach (var v in values)
            {
                sum += v;
            }
            int Half(int x) => x / 2;
            return sum;
        }

        public void Run()
        {
            int Twice(int x)
            {
                int Inner(int y) { return y; }
                return Inner(x) * 2;
            }
            Twice(count);
        }

        void IDisposable.Dispose() { }

        public string Name { get { return "acct"; } }

        class Ledger
        {
            Ledger() { }
            Account() { }
        }

        private static void Log(string text) { Console.WriteLine(@"{
" + text); }
    }

    public record Point(int X, int Y)
    {
        public int Sum() { return X + Y; }
    }

    [Serializable]
    record Pixel(int X) { public Pixel() : this(0) { } }
}
