public record Point(int X, int Y);
namespace N;
[A(1)] public static T Find<T>(string k = "x", params int[] v) where T : class, new() => default;
