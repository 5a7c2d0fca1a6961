(ns a.names)

(defn const-str= [a b] (= a b))
(defn approx== [x y] (< (Math/abs (- x y)) 0.001))
(defn f' [g' x] (g' x))
(defn <= [a b] (not= a b))
(defn #?(:clj when? :cljs ^boolean when?) [pred x] (when (pred x) x))
(defn #?(:clj some= :cljs ^boolean some=)
  ([x y] (and (some? x) (= x y)))
  ([x y & more] (and (some? x) (= x y) (every? #(= % x) more))))
(def #?(:clj a :cljs b) 1)
(defn #?(:clj (f) :cljs g) [x] (h x))
#?(:clj (defn j [x] x) :cljs (defn k [x] x))
(defn #?(:clj open
