(ns demo.core
  (:require [clojure.string :as str])
(defn #^{:private true :tag "[B"} read-bytes ^bytes [^long n] (byte-array n))
(defn ^String default-name "doc" ^String [x] (if (= x \") \( (str x \; \\)))
(defmacro when-let [b & body] `(let [~@b] ~@body))
(defrecord R [a] P (m [this] (when a \} 1))))
(defn open [x]
  (let [y (f x)]
(deftest t (is (= 1 \space)) (is (= 2 \u0041))
